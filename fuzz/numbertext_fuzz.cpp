// SPDX-License-Identifier: MIT
// Any bytes through the number text rules: reading never gives NaN and agrees
// with the C library wherever both read a plain decimal number; writing gives
// only a figure, and a whole number written without separators reads back.
#include "calc/numbertext.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

using namespace totalres;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool isFigure(std::string_view figure, std::string_view separator)
{
    if (!figure.empty() && figure.front() == '-')
        figure.remove_prefix(1);
    if (figure == InfinityText)
        return true;
    while (!figure.empty()) {
        if (figure.front() >= '0' && figure.front() <= '9')
            figure.remove_prefix(1);
        else if (!separator.empty() && figure.substr(0, separator.size()) == separator)
            figure.remove_prefix(separator.size());
        else
            return false;
    }
    return true;
}

// The text with blanks removed, when it starts like a decimal number that
// strtod reads the same way: no hexadecimal, no words.
bool plainDecimal(std::string_view text, std::string& cleaned)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            cleaned += c;
    std::string_view rest(cleaned);
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        rest.remove_prefix(1);
    if (rest.empty() ||
        !(std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.'))
        return false;
    return rest.substr(0, 2) != "0x" && rest.substr(0, 2) != "0X";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = ReadNumber(text);
    check(!std::isnan(read), "ReadNumber gave NaN");

    std::string cleaned;
    if (plainDecimal(text, cleaned)) {
        const double reference = std::strtod(cleaned.c_str(), nullptr);
        // Where strtod and from_chars may round differently: below the normal range.
        if (std::fabs(reference) >= std::numeric_limits<double>::min() || reference == 0.0)
            check(read == reference || (reference == 0.0 && read == 0.0),
                  "ReadNumber differs from strtod");
    }

    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        static const char* const separators[] = {",", ".", "\u202F", "\u2019", " ", ""};
        const std::string separator = separators[size % std::size(separators)];
        const std::string figure = GroupedWhole(number, separator);
        check(isFigure(figure, separator) || std::isnan(number),
              "GroupedWhole wrote more than a figure");

        const std::string plain = GroupedWhole(number, "");
        check(isFigure(plain, ""), "GroupedWhole without separator wrote more than a figure");
        if (std::isfinite(number)) {
            const double whole = std::round(number);
            check(ReadNumber(plain) == whole, "a whole number did not read back");
        }
    }
    return 0;
}
