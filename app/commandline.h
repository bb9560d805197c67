// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <optional>

namespace totalres {

// Before any QApplication: where the words ask for --help or --version, the
// answer needs no display. Gives the exit status once the text is printed,
// or nothing where the program is to start.
std::optional<int> answerHelpOrVersion(int argc, char* argv[]);

// Once QApplication has taken Qt's own options out of the words: what is
// left, an unknown option or any argument, is refused with one line and a
// hint; --help-all, which lists Qt's options too, is answered as Qt answers
// it. Gives the exit status for a refusal, or nothing where all is well.
std::optional<int> refuseWhatIsLeft(const QStringList& arguments);

} // namespace totalres
