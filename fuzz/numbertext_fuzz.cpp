// SPDX-License-Identifier: MIT
// Any bytes through the number text rules. Reading agrees with the C
// library's reading of the same leading number and never gives NaN; writing
// puts a separator exactly every third digit from the right, gives the empty
// figure exactly when the number rounds to 0 and the infinity figure exactly
// for infinite numbers, and its digits are those of the rounded number.
#include "calc/numbertext.h"
#include "fuzz/reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

using namespace totalres;
using reference::check;

namespace {

// Whether `figure` is digits in groups of three from the right, split by
// `separator`, with one to three digits in the first group.
bool groupedInThrees(std::string_view figure, std::string_view separator)
{
    std::size_t group = 0;
    bool first = true;
    while (!figure.empty()) {
        if (figure.substr(0, separator.size()) == separator) {
            if ((first && (group == 0 || group > 3)) || (!first && group != 3))
                return false;
            first = false;
            group = 0;
            figure.remove_prefix(separator.size());
        } else if (figure.front() >= '0' && figure.front() <= '9') {
            ++group;
            figure.remove_prefix(1);
        } else {
            return false;
        }
    }
    return first ? group > 0 && group <= 3 : group == 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = ReadNumber(text);
    check(!std::isnan(read), "ReadNumber gave NaN");
    const double expected = reference::read(text);
    check(read == expected || (read == 0.0 && expected == 0.0), "ReadNumber differs from strtod");

    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        if (std::isnan(number))
            return 0;
        static const char* const separators[] = {",", ".", "\u202F", "\u2019", " "};
        const std::string separator = separators[size % std::size(separators)];
        const std::string figure = GroupedWhole(number, separator);

        std::string_view digits(figure);
        check(std::signbit(number) == (!digits.empty() && digits.front() == '-') || figure.empty(),
              "the figure's sign is not the number's");
        if (!digits.empty() && digits.front() == '-')
            digits.remove_prefix(1);
        check((digits == "\u221E") == std::isinf(number),
              "the infinity figure is not for infinite numbers");
        check(figure.empty() == (std::isfinite(number) && std::fabs(number) < 0.5),
              "the empty figure is not for numbers that round to 0");
        if (std::isfinite(number) && !figure.empty())
            check(groupedInThrees(digits, separator),
                  "a separator is not every third digit from the right");
        check(figure == reference::figure(number, separator),
              "the figure is not the rounded number");
        check(GroupedWhole(number, "") == reference::figure(number, ""),
              "the plain figure is not the rounded number");
    }
    return 0;
}
