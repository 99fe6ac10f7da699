/*
 * Checks text-to-number parsing at its edges: accepted spellings must give the nearest
 * representable value, while malformed, padded or out-of-range text must give an empty result, not
 * a partial one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/parse_number.h"

namespace engine::testing {
namespace {

TEST(ParseNumberTest, ReadsTheGeneralFormExactly) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"0", 0.0}, Case{"-2.5", -2.5}, Case{"1e3", 1000.0}, Case{".5", 0.5},
                          Case{"5.", 5.0}, Case{"1E-2", 0.01}, Case{"0.1", 0.1},
                          Case{"2.2250738585072014e-308", 2.2250738585072014e-308},
                          Case{"1.7976931348623157e308", std::numeric_limits<double>::max()}}) {
        const auto parsed = ParseDouble(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;  // bit for bit: correctly rounded
    }
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);  // rounded once, not through double
    // 2^24 + 1 lies halfway between two floats, and the tie goes to the even one.
    EXPECT_EQ(ParseFloat("16777217"), 16777216.0f);
    EXPECT_TRUE(std::isinf(*ParseDouble("-inf")));
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
}

TEST(ParseNumberTest, RefusesWhatFromCharsRefuses) {
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "1.2.3", "e5", "1,5", "infx", "nan(",
                             "1e400", "-1e400", "1e-400"})
        EXPECT_FALSE(ParseDouble(text)) << '"' << text << '"';
    // Too large for float, though it fits a double.
    EXPECT_FALSE(ParseFloat("1e39"));
    // The length 3 keeps the bytes after the zero. The literal is split because \02 would be one
    // octal escape.
    EXPECT_FALSE(ParseDouble(std::string("1\0" "2", 3))) << "text past an embedded zero";
}

}  // namespace
}  // namespace engine::testing
