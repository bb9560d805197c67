// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// How typed text becomes a resistance and how numbers are written back.
// None of these depends on the process's C or C++ locale: the decimal point
// is always '.', and the thousands separator is passed in.

namespace totalres {

// Reads the number at the start of `text` once every blank, tab and line feed
// is removed; anything after it is ignored, and text with no number at its
// start reads as 0. A number too large for a double reads as +/- infinity,
// one too small as 0. Never gives NaN.
double ReadNumber(std::string_view text);

// The number with one sign character in front: a blank, or '-' when negative.
std::string SignSpaced(int number);

// The number rounded to whole units (halves away from zero), its digits
// grouped in threes by `separator`. A number that rounds to 0 gives the empty
// text; an infinite one gives InfinityText, signed like any other figure.
std::string GroupedWhole(double number, std::string_view separator);

// The figure shown for an infinite total, such as a parallel circuit with no
// resistor at all.
inline constexpr std::string_view InfinityText = "\u221E";

} // namespace totalres
