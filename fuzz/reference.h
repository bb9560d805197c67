// SPDX-License-Identifier: MIT
#pragma once

// The fuzz targets' own account of the number rules, written apart from the
// code under test and leaning on the C library instead (a regular expression
// for the number's form, strtod for its value, printf's exact expansion for
// rounding), so that a fault in the program's functions cannot hide behind
// the same fault here.

#include <regex.h>

#include <algorithm>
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
// read by strtod; 0 where none stands. Its form is told as a POSIX regular
// expression, whose leftmost-longest match is the longest prefix of that
// form, so that strtod sees neither hexadecimal nor words.
inline double read(std::string_view text)
{
    static const regex_t number = [] {
        regex_t compiled;
        const int failed = regcomp(
            &compiled, "^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?", REG_EXTENDED);
        check(failed == 0, "the number's form does not compile");
        return compiled;
    }();
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    // A NUL ends the text for regexec; no number goes past one anyway.
    regmatch_t match;
    if (regexec(&number, s.c_str(), 1, &match, 0) != 0)
        return 0.0;
    return std::strtod(s.substr(0, static_cast<std::size_t>(match.rm_eo)).c_str(), nullptr);
}

// The figure of the result line, grouped by counting from the right. The
// number is rounded half away from zero from its exact decimal expansion,
// which printf writes in full: up to 309 digits before the point and 1074
// after it.
inline std::string figure(double number, const std::string& separator)
{
    std::string sign = std::signbit(number) ? "-" : "";
    if (std::isinf(number))
        return sign + "\u221E";
    static char expansion[1600];
    std::snprintf(expansion, sizeof expansion, "%.1100f", std::fabs(number));
    const std::string_view exact(expansion);
    std::string whole(exact.substr(0, exact.find('.')));
    if (exact[whole.size() + 1] >= '5') {
        std::size_t at = whole.size();
        while (at > 0 && whole[at - 1] == '9')
            whole[--at] = '0';
        if (at == 0)
            whole.insert(0, 1, '1');
        else
            ++whole[at - 1];
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty())
        return "";
    std::string grouped;
    for (std::size_t fromRight = 0; fromRight < whole.size(); ++fromRight) {
        if (fromRight > 0 && fromRight % 3 == 0)
            grouped.insert(0, separator);
        grouped.insert(0, 1, whole[whole.size() - 1 - fromRight]);
    }
    return sign + grouped;
}

} // namespace reference
