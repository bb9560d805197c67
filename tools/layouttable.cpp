// SPDX-License-Identifier: MIT
// Writes the windows' layout table as text for the tests of the real
// program, which click and measure what the program draws: a line for the
// twips in a pixel, then a line a place, name first, in twips.
// Usage: layouttable FILE
#include "ui/layout.h"

#include <fstream>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    namespace layout = totalres::layout;
    std::ofstream out(argv[1]);
    out << "TwipsPerPixel " << totalres::TwipsPerPixel << '\n';
    const auto place = [&out](const char* name, totalres::Twips twips) {
        out << name << ' ' << twips.left << ' ' << twips.top << ' ' << twips.width << ' '
            << twips.height << '\n';
    };
    place("Circuit", layout::Circuit);
    place("CircuitLabel1", layout::CircuitLabel1);
    place("CircuitFrame1", layout::CircuitFrame1);
    place("CircuitOption1", layout::CircuitOption1);
    place("CircuitOption2", layout::CircuitOption2);
    place("CircuitCommand1", layout::CircuitCommand1);
    place("CircuitCommand3", layout::CircuitCommand3);
    place("CircuitCommand2", layout::CircuitCommand2);
    place("CircuitText1", layout::CircuitText1);
    place("CircuitText2", layout::CircuitText2);
    place("Thanks", layout::Thanks);
    place("ThanksLabel1", layout::ThanksLabel1);
    place("ThanksCommand1", layout::ThanksCommand1);
    return out ? 0 : 1;
}
