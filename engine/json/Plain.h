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
#include "engine/json/Scratch.h"

namespace engine::json {

template <Record T>
std::string ToPlainJson(const T& record, bool pretty = false) {
    return detail::Dump(detail::Write<true>(record), pretty);
}

namespace detail {
// Reads `j` into a T; `J` is non-const when the document may be consumed.
template <Record T, class J>
Result<T> PlainRead(J& j) {
    Result<T> result;
    if (!j.is_object()) {
        result.error = std::string("the plain reader needs an object at the top level, but the text is ") +
                       j.type_name();
        return result;
    }
    T value{};
    Reader<true> reader;
    if (!reader.Read(j, value, Path{})) {
        result.error = std::move(reader.error);
        return result;
    }
    result.value = std::move(value);
    return result;
}
}  // namespace detail

template <Record T>
Result<T> FromPlainJsonValue(const Value& j) {
    return detail::PlainRead<T>(j);
}

template <Record T>
Result<T> FromPlainJson(std::string_view text) {
    // The document is read once: it lives in scratch memory, dropped whole once read.
    detail::ScratchScope scope;
    std::string error;
    auto* j = scope.Parse(text, error);
    if (!j) return Result<T>::Fail(std::move(error));
    return detail::PlainRead<T>(*j);
}

}  // namespace engine::json
