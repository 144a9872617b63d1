/*
 * Turns a raw request head into fields the server can decide on and into the text it hands on.
 * Parse walks the head line by line, copying what it accepts into `text` but holding a Range
 * header back in `range`. Apply comes second, because its answer depends on the kind of path, and
 * Parse is what finds the path; it puts Range back only if SaneRanges agrees. A refusal is
 * returned as a status with a message, not thrown.
 */
#include "world/server/RequestHead.h"

#include <charconv>
#include <vector>

namespace world {

namespace {

// Folds ASCII letters only, whatever the locale, which is enough for header names: "RANGE" equals
// "Range".
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Takes digits and nothing else: from_chars skips no space and takes no plus sign, the end check
// turns away "12a", and a value beyond 64 bits is an error instead of wrapping round.
std::optional<uint64_t> Number(std::string_view s) {
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

}  // namespace

std::variant<RequestHead, HeadRefusal> RequestHead::Parse(std::string_view head, const ServerLimits& limits) {
    if (head.size() > limits.maxHeadBytes)
        return HeadRefusal{431, "the request head is larger than " + std::to_string(limits.maxHeadBytes) +
                                    " bytes"};
    RequestHead out;
    out.text.reserve(head.size());
    size_t lines = 0;
    bool first = true;
    while (!head.empty()) {
        auto end = head.find("\r\n");
        if (end == std::string_view::npos) return HeadRefusal{400, "the request head is not HTTP"};
        std::string_view line = head.substr(0, end);
        std::string_view raw = head.substr(0, end + 2);
        head.remove_prefix(end + 2);
        if (line.empty()) {
            out.text += raw;
            break;
        }
        if (first) {
            first = false;
            auto sp1 = line.find(' ');
            auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp2 == std::string_view::npos) return HeadRefusal{400, "the request line is not HTTP"};
            out.method = std::string(line.substr(0, sp1));
            // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the six
            // characters "/a?x=1" and the path is "/a".
            auto target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            out.path = std::string(target.substr(0, target.find('?')));
            out.text += raw;
            continue;
        }
        // The request line and the blank line are not counted: with a limit of 100, the 101st
        // header line is refused.
        if (++lines > limits.maxHeaderLines)
            return HeadRefusal{431, "more than " + std::to_string(limits.maxHeaderLines) + " header lines"};
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return HeadRefusal{400, "a header line has no name"};
        auto name = line.substr(0, colon);
        auto value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(name, "Content-Length")) {
            auto n = Number(value);
            // A repeated header passes if it gives the same number. 5 followed by 6 is refused,
            // since two readers could then disagree on where the body ends.
            if (!n || (out.contentLength && *out.contentLength != *n))
                return HeadRefusal{400, "the Content-Length is not one number"};
            out.contentLength = *n;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            out.chunked = true;
        } else if (EqualsNoCase(name, "Content-Encoding")) {
            // A compressed body would be inflated whole before any size check could see it.
            if (!EqualsNoCase(value, "identity"))
                return HeadRefusal{415, "compressed request bodies are not accepted"};
        } else if (EqualsNoCase(name, "Expect")) {
            out.expectContinue = EqualsNoCase(value, "100-continue");
        } else if (EqualsNoCase(name, "Range")) {
            out.range = std::string(value);
            continue;  // added back by Apply when it is to be honoured
        }
        out.text += raw;
    }
    return out;
}

std::optional<HeadRefusal> RequestHead::Apply(const ServerLimits& limits, bool largeBody, bool files) {
    size_t limit = largeBody ? limits.maxLargeBodyBytes : limits.maxBodyBytes;
    if (contentLength && *contentLength > limit)
        return HeadRefusal{413, "the request body is larger than " + std::to_string(limit) + " bytes"};
    if (!range.empty() && files && SaneRanges(range, limits.maxRanges)) {
        // `text` must still end with the blank line: its last two characters are that line's
        // "\r\n", so the header goes in just before them. A second call would add it twice.
        text.insert(text.size() - 2, "Range: " + range + "\r\n");
    }
    return std::nullopt;
}

bool RequestHead::SaneRanges(std::string_view value, size_t maxRanges) {
    value = Trim(value);
    if (value.substr(0, 6) != "bytes=") return false;
    value.remove_prefix(6);
    std::vector<std::string_view> parts;
    while (true) {
        auto comma = value.find(',');
        // Without a comma, substr takes all that is left, so "bytes=" gives one empty part, which
        // fails the dash check below.
        parts.push_back(Trim(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    if (parts.empty() || parts.size() > maxRanges) return false;
    std::optional<uint64_t> previousEnd;
    for (size_t i = 0; i < parts.size(); ++i) {
        auto dash = parts[i].find('-');
        if (dash == std::string_view::npos) return false;
        auto from = parts[i].substr(0, dash), to = parts[i].substr(dash + 1);
        bool last = i + 1 == parts.size();
        if (from.empty()) {  // a suffix: the last N bytes, whose start only the file knows
            if (!Number(to) || parts.size() > 1) return false;
            continue;
        }
        auto a = Number(from);
        // Range ends are inclusive, so the next must start beyond the last: "0-99,100-199" passes,
        // "0-99,99-150" does not.
        if (!a || (previousEnd && *a <= *previousEnd)) return false;
        if (to.empty()) {
            // An open range runs to the end of the file, so a range after it would overlap.
            if (!last) return false;
            continue;
        }
        auto b = Number(to);
        if (!b || *b < *a) return false;
        previousEnd = *b;
    }
    return true;
}

}  // namespace world
