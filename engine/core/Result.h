#pragma once
// The result of an operation that can fail without it being a programming error (reading JSON,
// decoding a picture): a value, or the reason there is none. Failures are values, not exceptions.
//
// Ok() means it succeeded. A success normally holds a value; the one that may not is reading
// JSON whose text is the literal null (HasValue() tells).
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
struct Result {
    // Absent on failure, and on a success with nothing to give (JSON null).
    std::optional<T> value;
    // Empty exactly on success; otherwise what went wrong (a reader gives the path at fault).
    std::string error;

    bool Ok() const { return error.empty(); }
    bool HasValue() const { return value.has_value(); }

    static Result Success(T v) { return Result{std::move(v), {}}; }
    // A failure always says why, so it can never read as a success.
    static Result Fail(std::string message) {
        if (message.empty()) message = "failed";
        return Result{std::nullopt, std::move(message)};
    }
};

}  // namespace engine
