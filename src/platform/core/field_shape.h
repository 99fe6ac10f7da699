#pragma once
// What a registered field holds, as far as tools and tests that walk the
// registry need to know: the numbers an integer or enumeration field
// accepts, how deep in lists it sits and which record's fields it holds.

#include <cstdint>
#include <typeindex>

namespace engine {

struct FieldShape {
    enum class Number { None, Integer, Enumeration };
    Number number = Number::None;
    std::int64_t min = 0;   // Integer and Enumeration
    std::uint64_t max = 0;  // Integer; Enumeration: the last value, or every bit when `flags`
    bool flags = false;
    int listDepth = 0;                       // a list of lists of ...: 2
    std::type_index record = typeid(void);  // a plain record (or a list of them)
};

}  // namespace engine
