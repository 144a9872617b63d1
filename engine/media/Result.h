#pragma once
// The result of decoding or encoding media: a value, or the reason there is none.
#include <optional>
#include <string>

namespace engine::media {

template <class T>
struct Result {
    std::optional<T> value;
    std::string error;  // empty exactly when value is present

    bool Ok() const { return value.has_value(); }

    static Result Fail(std::string message) { return Result{std::nullopt, std::move(message)}; }
};

}  // namespace engine::media
