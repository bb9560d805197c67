// SPDX-License-Identifier: MIT
#include "app/startup.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    totalres::watchPlatformStart(argc, argv);
    QApplication app(argc, argv);
    totalres::platformStarted();
    QApplication::setApplicationName("total-resistance");
    QApplication::setApplicationVersion(totalres::Version);
    QGuiApplication::setDesktopFileName(totalres::ApplicationId);
    QApplication::setWindowIcon(totalres::boltIcon());

    totalres::Circuit circuit;
    circuit.Load();
    circuit.show();
    return QApplication::exec();
}
