/*
 * Turns text into a double or float in two passes. A hand-written grammar check first decides
 * whether the whole text has the allowed form, then strtod or strtof computes the value. The check
 * is needed because those functions also take leading spaces, a '+' sign and hexadecimal.
 */
#include "platform/core/parse_number.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `word` must be given in lower case, since only `text` is folded.
bool EqualsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// nan or nan(letters, digits, underscores)
bool IsNanWord(std::string_view text) {
    if (text.size() < 3 || !EqualsNoCase(text.substr(0, 3), "nan")) return false;
    if (text.size() == 3) return true;
    if (text[3] != '(' || text.back() != ')') return false;
    // At least "nan()" is present here, so size - 5 cannot wrap; for "nan(ab)" it is 2 and the
    // loop sees "ab".
    for (char c : text.substr(4, text.size() - 5))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// The general form: digits [. digits] [e [sign] digits], with a digit somewhere in the mantissa.
bool IsDecimal(std::string_view text) {
    std::size_t i = SkipDigits(text, 0);
    std::size_t mantissaDigits = i;
    if (i < text.size() && text[i] == '.') {
        const std::size_t after = SkipDigits(text, i + 1);
        // Takes the point itself out of the count: for "1.25", i is 1 and after is 4, which adds 2
        // digits. "5." and ".5" pass, a lone "." does not.
        mantissaDigits += after - i - 1;
        i = after;
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t after = SkipDigits(text, i);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (after == i) return false;
        i = after;
    }
    return i == text.size();
}

bool IsGeneralForm(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return EqualsNoCase(text, "inf") || EqualsNoCase(text, "infinity") || IsNanWord(text) || IsDecimal(text);
}

template <class T, class Convert>
std::optional<T> Parse(std::string_view text, Convert convert) {
    if (!IsGeneralForm(text)) return std::nullopt;
    const std::string terminated(text);  // strtod needs the end marked
    char* end = nullptr;
    // strtod reports a range error only through errno and never clears it, so an old ERANGE must
    // not linger.
    errno = 0;
    const T value = convert(terminated.c_str(), &end);
    // Refuses a conversion that stopped early, for instance under a locale whose decimal point is
    // not '.'.
    if (end != terminated.c_str() + terminated.size()) return std::nullopt;
    // Overflow and underflow past the smallest subnormal are refused, as from_chars does.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace engine
