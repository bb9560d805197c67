// SPDX-License-Identifier: MIT
#pragma once

// The fuzz targets' own account of the number rules, written apart from the
// code under test and leaning on the C library instead, so that a fault in
// the program's functions cannot hide behind the same fault here.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace reference {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The leading number of the text with its blanks, tabs and line feeds gone,
// read by strtod; 0 where none stands. Found by scanning, so that strtod
// sees neither hexadecimal nor words.
inline double read(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    std::size_t end = 0;
    if (end < s.size() && (s[end] == '+' || s[end] == '-'))
        ++end;
    const auto digits = [&] {
        std::size_t n = 0;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
            ++end;
            ++n;
        }
        return n;
    };
    std::size_t mantissa = digits();
    if (end < s.size() && s[end] == '.') {
        const std::size_t point = end++;
        const std::size_t fraction = digits();
        if (mantissa + fraction == 0)
            end = point;
        mantissa += fraction;
    }
    if (mantissa == 0)
        return 0.0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        const std::size_t mark = end++;
        if (end < s.size() && (s[end] == '+' || s[end] == '-'))
            ++end;
        if (digits() == 0)
            end = mark;
    }
    return std::strtod(s.substr(0, end).c_str(), nullptr);
}

// Whether strtod and the program may disagree on the value: below the normal
// range the two may round differently.
inline bool subnormal(double value)
{
    return value != 0.0 && std::fpclassify(value) == FP_SUBNORMAL;
}

// The figure of the result line, grouped by counting from the right.
inline std::string figure(double number, const std::string& separator)
{
    std::string sign = std::signbit(number) ? "-" : "";
    if (std::isinf(number))
        return sign + "\u221E";
    const double whole = std::round(std::fabs(number));
    if (whole == 0.0)
        return "";
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    const std::string plain = digits;
    std::string grouped;
    for (std::size_t fromRight = 0; fromRight < plain.size(); ++fromRight) {
        if (fromRight > 0 && fromRight % 3 == 0)
            grouped.insert(0, separator);
        grouped.insert(0, 1, plain[plain.size() - 1 - fromRight]);
    }
    return sign + grouped;
}

} // namespace reference
