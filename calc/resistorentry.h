// SPDX-License-Identifier: MIT
#pragma once

// One calculation, from the first question to the result line.
//
// Begin on the main window calls FindTotal with the chosen kind, the window's
// ResistorTable and its Dialogs. FindTotal asks for up to 14 values through
// Dialogs::AskText, refuses negative ones with an error box and asks again,
// stops at the first answer that reads as zero, and returns the finished
// result line, which the window shows. Nothing here knows about windows.

#include "calc/dialogs.h"

#include <array>
#include <string>
#include <string_view>

namespace totalres {

enum class CircuitKind { Series, Parallel };

inline constexpr int MaxResistors = 14;

// Slot k holds resistor k. Slot 0 is never used and the slot after the last
// resistor never written, so both keep reading 0: the series sum of a full
// entry reads that one too. The table outlives calculations and is never
// cleared: each calculation reads only the slots it wrote itself.
using ResistorTable = std::array<double, MaxResistors + 2>;

// `thousandsSeparator` groups the digits of the total: the user's locale
// supplies it, through the windows.
std::string FindTotal(CircuitKind kind, ResistorTable& table, Dialogs& dialogs,
                      std::string_view thousandsSeparator);

} // namespace totalres
