// SPDX-License-Identifier: MIT
#include "app/commandline.h"
#include "ui/circuit.h"
#include "ui/icon.h"
#include "version.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QtMessageHandler qtsOwnHandler = nullptr;

// Qt's words as Qt writes them; where Qt gives up (no display can be opened,
// no platform plugin loads), status 1 follows them rather than an abort and
// a core dump.
void endFatalMessagesQuietly(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    qtsOwnHandler(type, context, text);
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName("total-resistance");
    QApplication::setApplicationVersion(totalres::Version);
    QGuiApplication::setDesktopFileName(totalres::ApplicationId);
    qtsOwnHandler = qInstallMessageHandler(endFatalMessagesQuietly);
    if (const std::optional<int> status = totalres::answerHelpOrVersion(argc, argv))
        return *status;

    QApplication app(argc, argv);
    if (const std::optional<int> status = totalres::refuseWhatIsLeft(QApplication::arguments()))
        return *status;
    QApplication::setWindowIcon(totalres::boltIcon());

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
