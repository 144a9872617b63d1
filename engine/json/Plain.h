#pragma once
// The plain field-by-field serialiser: the compact JSON of a record's plain fields, lists and
// nested records, for local copies and chat cards.
//
// Writing: every field in declaration order, never null: an unset text is "", an unset list [],
// an unset nested record its constructed value. Maps and optional numbers are outside this
// serialiser and are left out (neither written nor read), as are fields marked SkipPlain.
//
// Reading: the top level must be an object (anything else is an error); unknown members are
// skipped; absent and null members leave their field as constructed. Malformed text is an error
// carrying the reader's message.
//
//     engine::json::ToPlainJson(wrapper) == R"({"array":[1,2]})"
#include <string>
#include <string_view>

#include "engine/json/Codec.h"
#include "engine/json/ReadDocument.h"

namespace engine::json {

template <Record T>
std::string ToPlainJson(const T& record, bool pretty = false) {
    return detail::Dump(detail::Write<true>(record), pretty);
}

template <Record T>
Result<T> FromPlainJsonValue(const Value& j) {
    return detail::ReadDocument<true, T>(j);
}

template <Record T>
Result<T> FromPlainJson(std::string_view text) {
    return detail::ReadText<true, T>(text);
}

}  // namespace engine::json
