#pragma once
// A record declares its JSON fields once, in a static Fields() function that returns a tuple of
// field descriptors. Both serialisers (the object mapper in Mapper.h and the plain serialiser in
// Plain.h) are driven by that one list:
//
//     struct Relation {
//         int id = 0;
//         std::optional<std::string> date;
//         std::optional<int> user2;
//         static auto Fields() {
//             return std::tuple{VELMOR_JSON_FIELD(Relation, id),
//                               VELMOR_JSON_FIELD(Relation, date, engine::json::NeverSerialised),
//                               VELMOR_JSON_FIELD(Relation, user2)};
//         }
//     };
//
// The JSON key is the name given, letter for letter; fields are written in the order listed.
// Fields() must be public; it may name private members, so a class with private fields stays
// serialisable.
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine::json {

// Compile-time field flags, combined with |.
template <unsigned Bits>
struct FlagSet {
    static constexpr unsigned bits = Bits;
};
template <unsigned A, unsigned B>
constexpr FlagSet<A | B> operator|(FlagSet<A>, FlagSet<B>) {
    return {};
}

// Left out by the object mapper in both directions (never sent, never read).
inline constexpr FlagSet<1u> SkipMapper{};
// Left out by the plain serialiser in both directions.
inline constexpr FlagSet<2u> SkipPlain{};
// Left out by both serialisers. The member may then be of any type (a picture, a handle...).
inline constexpr FlagSet<3u> NeverSerialised{};

template <class C, class M, unsigned Flags>
struct FieldDesc {
    using Class = C;
    using Member = M;
    static constexpr unsigned flags = Flags;
    static constexpr bool skipMapper = (Flags & SkipMapper.bits) != 0;
    static constexpr bool skipPlain = (Flags & SkipPlain.bits) != 0;

    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr FieldDesc<C, M, 0u> Field(std::string_view name, M C::*member) {
    return {name, member};
}
template <class C, class M, unsigned Flags>
constexpr FieldDesc<C, M, Flags> Field(std::string_view name, M C::*member, FlagSet<Flags>) {
    return {name, member};
}

// A record: a type with a static Fields() list.
template <class T>
concept Record = requires {
    T::Fields();
};

}  // namespace engine::json

// Declares a field whose JSON key is the member's own name: VELMOR_JSON_FIELD(User, id) or
// VELMOR_JSON_FIELD(User, date, engine::json::NeverSerialised).
#define VELMOR_JSON_FIELD(Type, member, ...) \
    ::engine::json::Field(#member, &Type::member __VA_OPT__(, ) __VA_ARGS__)
