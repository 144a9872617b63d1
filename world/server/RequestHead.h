#pragma once
// A request's head as it arrived on the wire (request line and header lines up to the blank
// line), checked against the server's limits before any worker sees it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "world/server/ServerLimits.h"

namespace world {

struct HeadRefusal {
    int status;
    std::string message;
};

struct RequestHead {
    std::string method;
    std::string path;  // the target up to "?", as sent (not decoded)
    std::optional<size_t> contentLength;
    bool chunked = false;
    bool expectContinue = false;
    std::string range;  // the Range header's value, if any
    // The head to hand on (the Range header left out when the answer must not honour it).
    std::string text;

    // Parses `head` (ending with the blank line): 431 beyond the head limits, 415 for a compressed
    // body, 400 for a head that is not HTTP.
    static std::variant<RequestHead, HeadRefusal> Parse(std::string_view head, const ServerLimits& limits);

    // Applies the path's kind: a body over its limit is refused (413); a Range header is kept only
    // on a file path and only when it is sane, else the whole answer is sent.
    std::optional<HeadRefusal> Apply(const ServerLimits& limits, bool largeBody, bool files);

    // True when a Range header value asks for at most `maxRanges` ascending, non-overlapping
    // byte ranges (an open or suffix range only alone or last).
    static bool SaneRanges(std::string_view value, size_t maxRanges);
};

}  // namespace world
