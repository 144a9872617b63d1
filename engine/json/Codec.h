#pragma once
// Writing records, shared by both serialisers (reading is in Reader.h and ReadDocument.h).
// `Plain` selects the plain serialiser's rules (no null, no maps, unset texts as ""); otherwise the object
// mapper's.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Result.h"
#include "engine/json/Reader.h"
#include "engine/json/Traits.h"

namespace engine::json::detail {

template <bool Plain, class T>
Value Write(const T& v);

template <bool Plain, class T>
Value WriteRecord(const T& record) {
    Value out = Value::object();
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                if constexpr (!SkipField<Plain, std::decay_t<decltype(f)>>()) {
                    out[std::string(f.name)] = Write<Plain>(record.*(f.member));
                }
            };
            (one(field), ...);
        },
        T::Fields());
    return out;
}

template <bool Plain, class T>
Value Write(const T& v) {
    if constexpr (IsOptional<T>::value) {
        if (v) return Write<Plain>(*v);
        if constexpr (Plain) {
            // The plain form has no null: an unset text is "", an unset list [], an unset record
            // its constructed value.
            return Write<Plain>(typename T::value_type{});
        } else {
            return Value(nullptr);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return Value(FloatAsShortestDouble(v));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Value(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(v);
    } else if constexpr (IsVector<T>::value) {
        Value out = Value::array();
        for (const auto& e : v) out.push_back(Write<Plain>(static_cast<const typename T::value_type&>(e)));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        static_assert(!Plain, "the plain serialiser writes no maps");
        Value out = Value::object();
        for (const auto& [k, e] : v) out[k] = Write<Plain>(e);
        return out;
    } else if constexpr (Record<T>) {
        return WriteRecord<Plain>(v);
    } else {
        static_assert(sizeof(T) == 0, "type not supported by engine::json");
    }
}

// Parses text; on failure returns the reader's message in `error`.
bool Parse(std::string_view text, Value& out, std::string& error);
// Writes a document compact (no white space between tokens) or indented for reading.
std::string Dump(const Value& v, bool pretty);

}  // namespace engine::json::detail
