#pragma once
// The object mapper: the JSON form of records sent to and read from the services.
//
// Writing: every field of a record in declaration order, under its declared name; an absent
// value (std::nullopt) as null; nested records as objects, lists as arrays, text-keyed maps as
// objects; enums as their numbers. Compact unless asked for an indented form.
//
// Reading: members the record has no field for are skipped; a member whose value is null is
// skipped, so its field keeps the value the record's constructor gave it. A top-level null
// reads as no value (Ok, value absent). Malformed text or a value of the wrong type is an error
// carrying the reader's message and the path of the member at fault. A number where a text is
// expected reads as its digits, and a text of digits where a number is expected as that number.
//
//     std::string body = engine::json::ToJson(relation);
//     auto read = engine::json::FromJson<VelmorClass::Relation>(body);
//     if (!read.Ok()) ...read.error...; else if (read.value) ...*read.value...;
#include <string>
#include <string_view>

#include "engine/json/Codec.h"
#include "engine/json/ReadDocument.h"

namespace engine::json {

template <class T>
Value ToJsonValue(const T& v) {
    return detail::Write<false>(v);
}

template <class T>
std::string ToJson(const T& v, bool pretty = false) {
    return detail::Dump(ToJsonValue(v), pretty);
}

template <class T>
Result<T> FromJsonValue(const Value& j) {
    return detail::ReadDocument<false, T>(j);
}

template <class T>
Result<T> FromJson(std::string_view text) {
    return detail::ReadText<false, T>(text);
}

// Parses any JSON text into a document (for code that walks JSON by hand).
Result<Value> Parse(std::string_view text);

}  // namespace engine::json
