#pragma once
// Floating-point numbers from text, exactly (correctly rounded), on every
// standard library: emscripten's libc++ has no floating-point from_chars.
//
// The whole text must be one number in from_chars' general form: an optional
// '-', digits with an optional point and exponent, or inf, infinity, nan. No
// spaces, no '+' sign, no hexadecimal. Out-of-range values are refused.

#include <optional>
#include <string_view>

namespace engine {

std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
