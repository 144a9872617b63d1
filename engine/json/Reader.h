#pragma once
// Reading a document into records, shared by both serialisers. `Plain` selects the plain
// serialiser's rules; otherwise the object mapper's.
//
// Each step returns false with `error` set, naming the member at fault; the member's path is
// spelt out only then. A record's members are matched to its fields in one pass over the object
// by a key table built once per record type (length and hash compared first, the text only to
// confirm a match); the fields are then read in their declared order, so the first fault
// reported is the same whatever the members' order. A reader given a Value it may consume moves
// texts out of it instead of copying them; text is read from a scratch document (Scratch.h),
// which is dropped whole, by copying its texts into the record's own strings.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/json/Path.h"
#include "engine/json/Traits.h"

namespace engine::json::detail {

// A record's JSON keys, in field order; a field the serialiser leaves out never matches.
struct FieldKey {
    std::string_view name;
    std::uint64_t hash = 0;
    bool skip = true;
};

constexpr std::uint64_t KeyHash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

template <class T>
using FieldList = decltype(T::Fields());
template <class T>
inline constexpr size_t kFieldCount = std::tuple_size_v<FieldList<T>>;

template <bool Plain, class T>
const std::array<FieldKey, kFieldCount<T>>& FieldKeys() {
    static const auto keys = [] {
        std::array<FieldKey, kFieldCount<T>> out{};
        auto fields = T::Fields();
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((out[I] = FieldKey{std::get<I>(fields).name, KeyHash(std::get<I>(fields).name),
                                SkipField<Plain, std::tuple_element_t<I, FieldList<T>>>()}),
             ...);
        }
        (std::make_index_sequence<kFieldCount<T>>{});
        return out;
    }();
    return keys;
}

template <bool Plain>
class Reader {
  public:
    std::string error;

    // `J` is the document type (Value, or a scratch document read once); a non-const Value may be
    // consumed.
    template <class J, class T>
    bool Read(J& j, T& target, const Path& path) {
        if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                target.reset();
                return true;
            }
            // Read in place: on a fault the whole read fails and its record is dropped.
            if (!target) target.emplace();
            return Read(j, *target, path);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return TypeError(path, "boolean", j);
            target = j.template get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!Read(j, raw, path)) return false;
            target = static_cast<T>(raw);
            return true;
        } else if constexpr (kIsInteger<T>) {
            return ReadInteger(j, target, path);
        } else if constexpr (std::is_floating_point_v<T>) {
            return ReadFloat(j, target, path);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) {
                using Text = typename Doc<J>::string_t;
                if constexpr (std::is_same_v<Text, std::string> && !std::is_const_v<J>) {
                    target = std::move(j.template get_ref<std::string&>());
                } else {
                    const auto& text = j.template get_ref<const Text&>();
                    target.assign(text.data(), text.size());
                }
            } else if (j.is_number()) {
                auto digits = j.dump();  // a number where text is expected reads as its digits
                target.assign(digits.data(), digits.size());
            } else {
                return TypeError(path, "string", j);
            }
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return TypeError(path, "array", j);
            auto& items = *j.template get_ptr<Same<J, typename Doc<J>::array_t>*>();
            T out;
            out.reserve(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                auto& e = out.emplace_back();
                // A null element reads as the element type's empty value.
                if (!items[i].is_null() || IsOptional<typename T::value_type>::value) {
                    if (!Read(items[i], e, path.Element(i))) return false;
                }
            }
            target = std::move(out);
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!j.is_object()) return TypeError(path, "object", j);
            T out;
            for (auto& [k, e] : *j.template get_ptr<Same<J, typename Doc<J>::object_t>*>()) {
                typename T::mapped_type v{};
                std::string_view key(k.data(), k.size());
                if (!e.is_null() || IsOptional<typename T::mapped_type>::value) {
                    if (!Read(e, v, path.Member(key))) return false;
                }
                out[std::string(key)] = std::move(v);
            }
            target = std::move(out);
            return true;
        } else if constexpr (Record<T>) {
            return ReadRecord(j, target, path);
        } else {
            static_assert(sizeof(T) == 0, "type not supported by engine::json");
        }
    }

  private:
    // `U`, const when `J` is.
    template <class J, class U>
    using Same = std::conditional_t<std::is_const_v<J>, const U, U>;
    // The document type `J` names (Value, or a scratch document), without its const.
    template <class J>
    using Doc = std::remove_const_t<J>;

    template <class J, class T>
    bool ReadRecord(J& j, T& target, const Path& path) {
        if (!j.is_object()) return TypeError(path, "object", j);
        constexpr size_t n = kFieldCount<T>;
        const auto& keys = FieldKeys<Plain, T>();
        std::array<J*, n> found{};
        size_t next = 0;  // members usually come in field order: look there first
        for (auto& [member, value] : *j.template get_ptr<Same<J, typename Doc<J>::object_t>*>()) {
            const std::string_view key(member.data(), member.size());
            const std::uint64_t h = KeyHash(key);
            for (size_t k = 0; k < n; ++k) {
                const size_t f = next + k < n ? next + k : next + k - n;
                const FieldKey& fk = keys[f];
                if (fk.hash == h && !fk.skip && fk.name.size() == key.size() &&
                    std::memcmp(fk.name.data(), key.data(), key.size()) == 0) {
                    found[f] = &value;
                    next = f + 1;
                    break;
                }
            }
        }
        auto fields = T::Fields();
        return [&]<size_t... I>(std::index_sequence<I...>) {
            auto one = [&]<size_t K>(std::integral_constant<size_t, K>) -> bool {
                if constexpr (SkipField<Plain, std::tuple_element_t<K, FieldList<T>>>()) {
                    return true;
                } else {
                    J* member = found[K];
                    // Absent and null members leave the field as it was constructed.
                    if (member == nullptr || member->is_null()) return true;
                    const auto& f = std::get<K>(fields);
                    return Read(*member, target.*(f.member), path.Member(f.name));
                }
            };
            return (one(std::integral_constant<size_t, I>{}) && ...);
        }
        (std::make_index_sequence<n>{});
    }

    template <class T, class D>
    bool ReadInteger(const D& j, T& target, const Path& path) {
        using Lim = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            auto v = j.template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Lim::max())) return RangeError(path, j);
            target = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.template get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > Lim::max()) return RangeError(path, j);
            } else {
                if (v < static_cast<std::int64_t>(Lim::min()) || v > static_cast<std::int64_t>(Lim::max())) {
                    return RangeError(path, j);
                }
            }
            target = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            // A whole number written with a fraction part (3.0) is accepted; 3.5 is not.
            double d = j.template get<double>();
            if (std::trunc(d) != d || d < static_cast<double>(Lim::min()) ||
                d >= std::ldexp(1.0, Lim::digits)) {
                return RangeError(path, j);
            }
            target = static_cast<T>(d);
            return true;
        }
        if (j.is_string()) {
            // Digits in a text read as the number, as the service may quote ids.
            const auto& s = j.template get_ref<const typename D::string_t&>();
            T v{};
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || s.empty())
                return TypeError(path, "number", j);
            target = v;
            return true;
        }
        return TypeError(path, "number", j);
    }

    template <class T, class D>
    bool ReadFloat(const D& j, T& target, const Path& path) {
        if (j.is_number()) {
            target = static_cast<T>(j.template get<double>());
            return true;
        }
        if (j.is_string()) {
            const auto& s = j.template get_ref<const typename D::string_t&>();
            double v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || s.empty())
                return TypeError(path, "number", j);
            target = static_cast<T>(v);
            return true;
        }
        return TypeError(path, "number", j);
    }

    template <class D>
    bool TypeError(const Path& path, const char* expected, const D& j) {
        error = Located(path, std::string("type must be ") + expected + ", but is " + j.type_name());
        return false;
    }
    template <class D>
    bool RangeError(const Path& path, const D& j) {
        auto digits = j.dump();
        error = Located(path, "number " + std::string(digits.data(), digits.size()) +
                                  " is out of range for the field");
        return false;
    }
    static std::string Located(const Path& path, std::string message) {
        std::string at = path.Text();
        if (at.empty()) return message;
        return "at \"" + at + "\": " + message;
    }
};

}  // namespace engine::json::detail
