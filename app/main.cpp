// SPDX-License-Identifier: MIT
#include "app/commandline.h"
#include "app/startup.h"
#include "platform/sessionbus.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName("total-resistance");
    QApplication::setApplicationVersion(totalres::Version);
    totalres::answerCommandLine(argc, argv);
    totalres::setAsideASilentSessionBus();
    totalres::watchPlatformStart(argc, argv);
    QApplication app(argc, argv);
    // Before Qt's words of its start are let through: a command line refused
    // says only why.
    totalres::refuseWhatQtLeft(argc, argv);
    totalres::platformStarted();
    QGuiApplication::setDesktopFileName(totalres::ApplicationId);
    QApplication::setWindowIcon(totalres::boltIcon());

    totalres::Circuit circuit;
    circuit.Load();
    circuit.show();
    return QApplication::exec();
}
