/*
 * Wraps the JSON library so that malformed text comes back as an error message instead of a parse
 * exception, and writes documents out as text.
 */
#include <charconv>
#include <cstdlib>

#include "engine/json/Json.h"

namespace engine::json {

namespace detail {

// Goes through the float's shortest text: 0.1f prints as "0.1", which reads back as the double
// 0.1, where a plain cast gives 0.10000000149011612.
double FloatAsShortestDouble(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    double d = static_cast<double>(f);
    std::from_chars(buf, end, d);
    return d;
}

bool Parse(std::string_view text, Value& out, std::string& error) {
    try {
        out = Value::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

std::string Dump(const Value& v, bool pretty) {
    // Invalid UTF-8 in a text is replaced rather than failing the whole write.
    return v.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace detail

Result<Value> Parse(std::string_view text) {
    Result<Value> result;
    Value j;
    // Parsing into a local leaves the result's value unset on failure.
    if (!detail::Parse(text, j, result.error)) return result;
    result.value = std::move(j);
    return result;
}

}  // namespace engine::json
