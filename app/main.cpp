// SPDX-License-Identifier: MIT
#include "app/display.h"
#include "ui/circuit.h"
#include "ui/icon.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (const std::string problem = totalres::unreachableDisplay(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "total-resistance: %s\n", problem.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("total-resistance");
    QApplication::setApplicationVersion(TOTALRES_VERSION);
    QGuiApplication::setDesktopFileName("io.github.vindrel.TotalResistance");
    QApplication::setWindowIcon(totalres::boltIcon());

    totalres::Circuit circuit;
    circuit.Load();
    circuit.show();
    return QApplication::exec();
}
