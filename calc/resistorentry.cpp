// SPDX-License-Identifier: MIT
#include "calc/resistorentry.h"

#include "calc/numbertext.h"

namespace totalres {

namespace {

constexpr int QuestionLeftTwips = 2250;
constexpr int QuestionTopTwips = 3500;

std::string question(int resistor)
{
    return "What is the value of resistor " + SignSpaced(resistor) + "?\n(Zero to end input)";
}

// `count` is the slot of the zero end mark, or MaxResistors + 1 after a full
// entry, in which case the series sum reads the empty slot after the last.
double total(CircuitKind kind, const ResistorTable& table, int count)
{
    double sum = 0.0;
    if (kind == CircuitKind::Series) {
        for (int k = 1; k <= count; ++k)
            sum += table[k];
        return sum;
    }
    // The end mark is left out, so no zero is divided by. With no value at
    // all the sum stays 0 and the total is infinite: an open circuit.
    for (int k = 1; k < count; ++k)
        sum += 1.0 / table[k];
    return 1.0 / sum;
}

} // namespace

std::string FindTotal(CircuitKind kind, ResistorTable& table, Dialogs& dialogs,
                      std::string_view thousandsSeparator)
{
    int count = 0;
    while (++count <= MaxResistors) {
        if (count == MaxResistors)
            dialogs.ShowMessage("Last Resistor, Please!", MessageStyle::Plain, "");
        // A refused value stays in its slot until the new answer replaces it.
        for (;;) {
            table[count] =
                ReadNumber(dialogs.AskText(question(count), QuestionLeftTwips, QuestionTopTwips));
            if (table[count] >= 0.0)
                break;
            dialogs.ShowMessage("Resistors cannot have negative values.  Redo.", MessageStyle::Stop,
                                "Input Error");
        }
        if (table[count] == 0.0)
            break;
    }
    return "Total Resistance is " + GroupedWhole(total(kind, table, count), thousandsSeparator) +
           " Ohms";
}

} // namespace totalres
