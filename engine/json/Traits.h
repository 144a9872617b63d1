#pragma once
// Type traits shared by the two serialisers.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/json/Field.h"

namespace engine::json {

// The document type of both serialisers: objects keep their members in insertion order.
using Value = nlohmann::ordered_json;

// A text-keyed map that keeps its insertion order (written and read in that order).
template <class V>
using OrderedMap = nlohmann::ordered_map<std::string, V>;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class V, class C, class A>
struct IsStringMap<nlohmann::ordered_map<std::string, V, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// What the plain serialiser handles: plain fields, lists and nested records. Maps and optional
// numbers are outside it: such fields are neither written nor read by it.
template <class T>
struct PlainSupported {
    static constexpr bool value =
        std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || Record<T>;
};
template <class T, class A>
struct PlainSupported<std::vector<T, A>> : PlainSupported<T> {};
template <class T>
struct PlainSupported<std::optional<T>> {
    static constexpr bool value =
        (std::is_same_v<T, std::string> || Record<T> || IsVector<T>::value) && PlainSupported<T>::value;
};

// Whether a field is left out by the serialiser chosen by `Plain`.
template <bool Plain, class F>
constexpr bool SkipField() {
    using M = typename F::Member;
    if constexpr (Plain) {
        return F::skipPlain || !PlainSupported<M>::value;
    } else {
        return F::skipMapper;
    }
}

// The double whose shortest text is the float's shortest text (0.1f is written as 0.1).
double FloatAsShortestDouble(float f);

}  // namespace detail
}  // namespace engine::json
