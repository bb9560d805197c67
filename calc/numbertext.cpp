// SPDX-License-Identifier: MIT
#include "calc/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace totalres {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// A number outside the range of a double: whether it is too large (rather
// than too small) follows from where its first significant digit stands.
bool overflows(std::string_view mantissa, std::string_view exponent)
{
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    long long magnitude = first < point ? static_cast<long long>(point - first - 1)
                                        : -static_cast<long long>(first - point);
    bool negative = false;
    long long power = 0;
    for (char c : exponent) {
        if (c == '-')
            negative = true;
        else if (isDigit(c))
            power = std::min(power * 10 + (c - '0'), 1'000'000'000LL);
    }
    magnitude += negative ? -power : power;
    return magnitude > 0;
}

} // namespace

double ReadNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t digits = skipDigits(s, i) - i;
    i += digits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fraction = skipDigits(s, i + 1) - (i + 1);
        // A lone point is no number; '5.' still reads as 5.
        if (digits + fraction > 0) {
            digits += fraction;
            i += 1 + fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    const std::size_t mantissaEnd = i;

    // An exponent counts only when digits follow it: '1e' and '1e+' read as 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t end = skipDigits(s, j);
        if (end > j)
            i = end;
    }

    // from_chars takes no '+' sign, so the sign is applied afterwards.
    const std::string_view number(s.data() + mantissaStart, i - mantissaStart);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        const std::string_view mantissa = number.substr(0, mantissaEnd - mantissaStart);
        const std::string_view exponent = number.substr(mantissa.size());
        value = overflows(mantissa, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != number.data() + number.size()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::string SignSpaced(int number)
{
    const std::string digits = std::to_string(number);
    return number < 0 ? digits : " " + digits;
}

std::string GroupedWhole(double number, std::string_view separator)
{
    if (std::isnan(number))
        return "";
    const std::string sign = std::signbit(number) ? "-" : "";
    if (std::isinf(number))
        return sign + std::string(InfinityText);

    const double whole = std::round(std::fabs(number));
    if (whole == 0.0)
        return "";

    // Fixed notation with no decimals writes every digit of a whole double,
    // up to the 309 of the largest.
    char buffer[std::numeric_limits<double>::max_exponent10 + 8];
    const auto result =
        std::to_chars(std::begin(buffer), std::end(buffer), whole, std::chars_format::fixed, 0);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));

    std::string grouped = sign;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += separator;
        grouped += digits[k];
    }
    return grouped;
}

} // namespace totalres
