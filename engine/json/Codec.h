#pragma once
// The walk over a record's fields shared by both serialisers. `Plain` selects the plain
// serialiser's rules (no null, no maps, unset texts as ""); otherwise the object mapper's.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Result.h"
#include "engine/json/Traits.h"

namespace engine::json::detail {

template <bool Plain, class F>
constexpr bool SkipField() {
    using M = typename F::Member;
    if constexpr (Plain) {
        return F::skipPlain || !PlainSupported<M>::value;
    } else {
        return F::skipMapper;
    }
}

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

// Reading: each step returns false with `error` set; the path names the member at fault.
template <bool Plain>
class Reader {
  public:
    std::string error;

    template <class T>
    bool Read(const Value& j, T& target, const std::string& path) {
        if constexpr (IsOptional<T>::value) {
            using U = typename T::value_type;
            if (j.is_null()) {
                target.reset();
                return true;
            }
            U inner = target ? std::move(*target) : U{};
            if (!Read(j, inner, path)) return false;
            target = std::move(inner);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return TypeError(path, "boolean", j);
            target = j.get<bool>();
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
                target = j.get<std::string>();
            } else if (j.is_number()) {
                target = j.dump();  // a number where text is expected reads as its digits
            } else {
                return TypeError(path, "string", j);
            }
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return TypeError(path, "array", j);
            T out;
            out.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type e{};
                // A null element reads as the element type's empty value.
                if (!j[i].is_null() || IsOptional<typename T::value_type>::value) {
                    if (!Read(j[i], e, path + "[" + std::to_string(i) + "]")) return false;
                }
                out.push_back(std::move(e));
            }
            target = std::move(out);
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!j.is_object()) return TypeError(path, "object", j);
            T out;
            for (const auto& [k, e] : j.items()) {
                typename T::mapped_type v{};
                if (!e.is_null() || IsOptional<typename T::mapped_type>::value) {
                    if (!Read(e, v, Join(path, k))) return false;
                }
                out[k] = std::move(v);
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
    template <class T>
    bool ReadRecord(const Value& j, T& target, const std::string& path) {
        if (!j.is_object()) return TypeError(path, "object", j);
        return std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) -> bool {
                    if constexpr (SkipField<Plain, std::decay_t<decltype(f)>>()) {
                        return true;
                    } else {
                        auto it = j.find(std::string(f.name));
                        // Absent and null members leave the field as it was constructed.
                        if (it == j.end() || it->is_null()) return true;
                        return Read(*it, target.*(f.member), Join(path, f.name));
                    }
                };
                return (one(field) && ...);
            },
            T::Fields());
    }

    template <class T>
    bool ReadInteger(const Value& j, T& target, const std::string& path) {
        using Lim = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Lim::max())) return RangeError(path, j);
            target = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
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
            double d = j.get<double>();
            if (std::trunc(d) != d || d < static_cast<double>(Lim::min()) ||
                d >= std::ldexp(1.0, Lim::digits)) {
                return RangeError(path, j);
            }
            target = static_cast<T>(d);
            return true;
        }
        if (j.is_string()) {
            // Digits in a text read as the number, as the service may quote ids.
            const auto& s = j.get_ref<const std::string&>();
            T v{};
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || s.empty())
                return TypeError(path, "number", j);
            target = v;
            return true;
        }
        return TypeError(path, "number", j);
    }

    template <class T>
    bool ReadFloat(const Value& j, T& target, const std::string& path) {
        if (j.is_number()) {
            target = static_cast<T>(j.get<double>());
            return true;
        }
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            double v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || s.empty())
                return TypeError(path, "number", j);
            target = static_cast<T>(v);
            return true;
        }
        return TypeError(path, "number", j);
    }

    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    bool TypeError(const std::string& path, const char* expected, const Value& j) {
        error = Located(path, std::string("type must be ") + expected + ", but is " + j.type_name());
        return false;
    }
    bool RangeError(const std::string& path, const Value& j) {
        error = Located(path, "number " + j.dump() + " is out of range for the field");
        return false;
    }
    static std::string Located(const std::string& path, std::string message) {
        if (path.empty()) return message;
        return "at \"" + path + "\": " + message;
    }
};

// Parses text; on failure returns the reader's message in `error`.
bool Parse(std::string_view text, Value& out, std::string& error);
// Writes a document compact (no white space between tokens) or indented for reading.
std::string Dump(const Value& v, bool pretty);

}  // namespace engine::json::detail
