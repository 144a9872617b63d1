#pragma once
// Reading and checking the JSON bodies of requests. A body is refused before anything is stored
// when it is too large, is not JSON, nests too deeply, or has a known field of the wrong type.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "world/Service.h"

namespace world::rest {

using Json = nlohmann::ordered_json;

// Field kinds as the app's records declare them. Every kind also admits null, which is how the
// app writes an absent value.
enum class Kind { Int, Long, String, Bool, Object, IntList, LongList, ObjectList, IntText };

struct FieldRule {
    const char* name;
    Kind kind;
    bool required = false;  // present and not null
};

constexpr size_t kMaxBodyBytes = 1024 * 1024;
constexpr int kMaxNesting = 32;

// Deepest nesting of arrays and objects in a JSON text (strings skipped), without parsing it.
int NestingDepth(const std::string& text);

// How a service answers a body it refuses, in its own error shape.
using RefuseBody = void (*)(httplib::Response& res, int status, const std::string& message);

// Parses the request's body as one JSON object: at most kMaxBodyBytes and kMaxNesting levels
// (both checked before parsing), one JSON value and nothing after it. On failure it answers
// through `refuse` (413 or 400) and returns nothing.
std::optional<Json> ReadObject(const httplib::Request& req, httplib::Response& res,
                               RefuseBody refuse = SendError);

// A JSON string member that must be text when present: nothing when absent, and `ok` false when
// it is there with another type.
std::optional<std::string> OptionalText(const Json& obj, const char* key, bool& ok);

// True when `text` is well-formed UTF-8 (what a stored text must be to be answered as JSON).
bool IsUtf8(std::string_view text);

// The first problem of `obj` against the rules, or nothing when it conforms. Unknown members are
// allowed: records are carried through whole.
std::optional<std::string> CheckFields(const Json& obj, std::initializer_list<FieldRule> rules,
                                       const std::string& where = "");

// True for a JSON integer that fits in 64 signed bits.
bool IsInt64(const Json& v);

// A 32-bit integer from a JSON number, or a decimal text for the IntText kind.
std::optional<int64_t> IntOf(const Json& v);

// The text of a string member, or nothing when absent or not a string.
std::optional<std::string> TextOf(const Json& obj, const char* key);

// Path segment as a decimal integer ("-1" included); answers 400 and returns nothing otherwise.
std::optional<int64_t> PathId(const std::string& segment, httplib::Response& res);

}  // namespace world::rest
