// SPDX-License-Identifier: MIT
#include "app/commandline.h"
#include "app/startup.h"
#include "platform/boxkeys.h"
#include "platform/fontconfiguration.h"
#include "platform/sessionbus.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "version.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName("total-resistance");
    QApplication::setApplicationVersion(totalres::Version);
    totalres::answerCommandLine(argc, argv);
    totalres::setAsideASilentSessionBus();
    totalres::FontConfigurationReading fontConfiguration(argc, argv);
    totalres::watchPlatformStart(argc, argv);
    QApplication app(argc, argv);
    fontConfiguration.finish();
    // Before Qt's words of its start are let through: a command line refused
    // says only why.
    totalres::refuseWhatQtLeft(argc, argv);
    totalres::platformStarted();
    QGuiApplication::setDesktopFileName(totalres::ApplicationId);
    QApplication::setWindowIcon(totalres::boltIcon());

    const totalres::KeysToTheBox keysToTheBox;
    totalres::Circuit circuit;
    circuit.Load();
    circuit.show();
    const int status = QApplication::exec();
    // Every window has closed and nothing is left to keep. On Wayland, Qt
    // 6.4's teardown of its connection may wait for ever on a busy machine:
    // one of its event threads stops without the read that was prepared for
    // it, and libwayland keeps the other waiting for that read. The process
    // ends instead, as it would after that teardown.
    if (QGuiApplication::platformName().startsWith("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
