#pragma once
// Reading a whole document into a value: the one reader both serialisers use. `Plain` selects
// the plain serialiser's rule for the top level (it must be an object) and, through
// Reader<Plain>, its rules for every member below; otherwise the object mapper's (a top-level
// null reads as no value).
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/json/Path.h"
#include "engine/json/Reader.h"
#include "engine/json/Scratch.h"

namespace engine::json::detail {

// Reads `j` into a T; `J` is non-const when the document may be consumed.
template <bool Plain, class T, class J>
Result<T> ReadDocument(J& j) {
    Result<T> result;
    if constexpr (Plain) {
        if (!j.is_object()) {
            result.error =
                std::string("the plain reader needs an object at the top level, but the text is ") +
                j.type_name();
            return result;
        }
    } else {
        if (j.is_null()) return result;
    }
    T value{};
    Reader<Plain> reader;
    if (!reader.Read(j, value, Path{})) {
        result.error = std::move(reader.error);
        return result;
    }
    result.value = std::move(value);
    return result;
}

// Parses `text` and reads it into a T. The document is read once: it lives in scratch memory,
// dropped whole once read. Malformed text is an error carrying the parser's message.
template <bool Plain, class T>
Result<T> ReadText(std::string_view text) {
    ScratchScope scope;
    std::string error;
    auto* j = scope.Parse(text, error);
    if (!j) return Result<T>::Fail(std::move(error));
    return ReadDocument<Plain, T>(*j);
}

}  // namespace engine::json::detail
