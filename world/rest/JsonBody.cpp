/*
 * Checks JSON that comes from outside before other code relies on its types and ranges. ReadObject
 * takes a request body through size, nesting, syntax and shape in that order and answers the first
 * failure itself. CheckFields then tests single fields against rules, and the small readers turn a
 * field or path segment into a number or text. Parsing runs without exceptions, so failures show
 * up as nullopt, false or a message.
 */
#include "world/rest/JsonBody.h"

#include <charconv>
#include <limits>

#include "world/Service.h"

namespace world::rest {

// Counts open brackets outside strings: {"a":[1,"[["]} gives 2. A stray closing bracket can push
// the count below zero, but the parser rejects such text at that bracket.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped unread, so an escaped quote does not end
            // the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// When this returns nullopt, refuse has already filled the response, so the caller just returns.
std::optional<Json> ReadObject(const httplib::Request& req, httplib::Response& res, RefuseBody refuse) {
    if (req.body.size() > kMaxBodyBytes) {
        refuse(res, 413, "request body is larger than " + std::to_string(kMaxBodyBytes) + " bytes");
        return std::nullopt;
    }
    // Measured on the raw text, so a value that is too deep is never built; dump() would later
    // recurse once per level.
    if (NestingDepth(req.body) > kMaxNesting) {
        refuse(res, 400, "request body nests too deeply");
        return std::nullopt;
    }
    // The parser stops at a NUL byte as if the text ended there; no JSON text holds one.
    auto body = req.body.find('\0') == std::string::npos ? Json::parse(req.body, nullptr, false)
                                                          : Json(Json::value_t::discarded);
    if (body.is_discarded()) {
        refuse(res, 400, "request body is not valid JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        refuse(res, 400, "request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// Absent and null both give nullopt and leave ok alone. It is only ever set to false, so a caller
// can start with true, read several fields and test it once.
std::optional<std::string> OptionalText(const Json& obj, const char* key, bool& ok) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        ok = false;
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; 99 marks one that cannot start a character.
        // For C3 A9 extra is 1, the mask 0x1F leaves 3, and adding the six bits 0x29 gives U+00E9.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
        if (extra == 99 || (extra > 0 && i + extra >= text.size())) return false;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and are refused here.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

bool IsInt32(const Json& v) {
    if (!v.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. They are compared before any
    // conversion, because a large one would turn negative as int64_t.
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    auto n = v.get<int64_t>();
    return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

}  // namespace

// 9223372036854775807 passes and 9223372036854775808 does not. A number beyond 64 bits is parsed
// as floating point and fails the integer test.
bool IsInt64(const Json& v) {
    if (!v.is_number_integer()) return false;
    return !v.is_number_unsigned() ||
           v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

namespace {

bool Matches(const Json& v, Kind kind) {
    if (v.is_null()) return true;
    switch (kind) {
        case Kind::Int:
            return IsInt32(v);
        case Kind::Long:
            return IsInt64(v);
        case Kind::String:
            return v.is_string();
        case Kind::Bool:
            return v.is_boolean();
        case Kind::Object:
            return v.is_object();
        case Kind::IntText:
            // Takes a plain 32-bit number as well as text, since IntOf reads both.
            return IntOf(v).has_value();
        case Kind::IntList:
        case Kind::LongList:
        case Kind::ObjectList:
            // An empty list matches; a null element does not, although null in place of the whole
            // list does.
            if (!v.is_array()) return false;
            for (const auto& e : v) {
                bool ok = kind == Kind::IntList    ? IsInt32(e)
                          : kind == Kind::LongList ? IsInt64(e)
                                                   : e.is_object();
                if (!ok) return false;
            }
            return true;
    }
    return false;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "a 32-bit integer";
        case Kind::Long:
            return "an integer";
        case Kind::String:
            return "a string";
        case Kind::Bool:
            return "a boolean";
        case Kind::Object:
            return "an object";
        case Kind::IntList:
            return "a list of integers";
        case Kind::LongList:
            return "a list of integers";
        case Kind::ObjectList:
            return "a list of objects";
        case Kind::IntText:
            return "a decimal integer text";
    }
    return "?";
}

}  // namespace

// Returns the message for the first broken rule, or nullopt when all hold. Fields without a rule
// are not reported, and null counts as absent.
std::optional<std::string> CheckFields(const Json& obj, std::initializer_list<FieldRule> rules,
                                       const std::string& where) {
    if (!obj.is_object()) return where + " must be an object";
    for (const auto& rule : rules) {
        auto it = obj.find(rule.name);
        // With where "items" and the rule "id", the message names "items.id".
        std::string name = where.empty() ? rule.name : where + "." + rule.name;
        if (it == obj.end() || it->is_null()) {
            if (rule.required) return "\"" + name + "\" is required";
            continue;
        }
        if (!Matches(*it, rule.kind)) return "\"" + name + "\" must be " + KindName(rule.kind);
    }
    return std::nullopt;
}

std::optional<int64_t> IntOf(const Json& v) {
    if (IsInt32(v)) return v.get<int64_t>();
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    int32_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be used up: "-5" gives -5, while "12a", "+5", " 5" and "2147483648" give
    // nullopt.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

// A number is not converted to text; it gives nullopt just as an absent key does.
std::optional<std::string> TextOf(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Answers 400 itself when the segment is not a whole 32-bit decimal number. Zero and negative
// numbers do parse and reach the caller.
std::optional<int64_t> PathId(const std::string& segment, httplib::Response& res) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), n);
    if (segment.empty() || ec != std::errc() || end != segment.data() + segment.size()) {
        SendError(res, 400, "\"" + segment + "\" is not an id");
        return std::nullopt;
    }
    return n;
}

}  // namespace world::rest
