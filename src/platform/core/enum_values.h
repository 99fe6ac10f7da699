#pragma once
// The values an enumeration field may take in content. Every enumeration a
// registered field holds declares them next to its definition, so a scene
// file cannot put a number into it that the code never expects (tables
// indexed by the value, switches without a default):
//
//   template <> struct EnumValues<PrimitiveShape> : EnumUpTo<PrimitiveShape::Quad> {};
//   template <> struct EnumValues<RigidbodyConstraints> : EnumFlags<FreezeAll> {};

#include <cstdint>

namespace engine {

template <class E>
struct EnumValues;  // a field of an enumeration without a declaration does not compile

// The values 0 to `Last`.
template <auto Last>
struct EnumUpTo {
    static constexpr bool flags = false;
    static constexpr std::int64_t max = static_cast<std::int64_t>(Last);
    static constexpr bool Accepts(std::int64_t v) { return v >= 0 && v <= max; }
};

// Any combination of the bits of `All`.
template <auto All>
struct EnumFlags {
    static constexpr bool flags = true;
    static constexpr std::int64_t max = static_cast<std::int64_t>(All);
    static constexpr bool Accepts(std::int64_t v) { return v >= 0 && (v & ~max) == 0; }
};

}  // namespace engine
