#pragma once
// The result of reading JSON: a value, or an error text, or neither (the text was JSON null).
#include <optional>
#include <string>

namespace engine::json {

template <class T>
struct Result {
    // Absent when reading failed, and when the text was the literal null.
    std::optional<T> value;
    // Empty on success; otherwise the reader's message, with the path of the member at fault.
    std::string error;

    bool Ok() const { return error.empty(); }
    bool HasValue() const { return value.has_value(); }
};

}  // namespace engine::json
