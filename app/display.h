// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace totalres {

// Why the X server the program would show its windows on cannot be reached,
// or the empty text when it can, or when Qt is to use another platform. Qt
// itself would abort with a core dump.
std::string unreachableDisplay(int argc, char* argv[]);

} // namespace totalres
