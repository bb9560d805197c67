// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace totalres {

namespace {

constexpr char Program[] = "total-resistance";
// Far longer than a live server takes to answer, even on a busy machine.
constexpr unsigned AnswerLimitSeconds = 5;

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// What Qt says while its platform comes up.
struct Held {
    std::mutex mutex;
    std::vector<HeldMessage> messages;
    bool starting = true;
};

Held& held()
{
    static Held instance;
    return instance;
}

QtMessageHandler qtHandler = nullptr;
// Written by the alarm, so made beforehand, in plain memory.
char noAnswerLine[512];
std::size_t noAnswerLength = 0;

[[noreturn]] void endWith(const std::string& why)
{
    const std::string line = std::string(Program) + ": " + why + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Exit handlers would tear Qt down under its own feet.
    std::_Exit(1);
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt's own words name xcb's reason: "The X11 connection broke (error 1)...".
    if (text.startsWith("The X11 connection broke"))
        endWith("the connection to the display was lost (" +
                text.section('(', 1).section(')', 0, 0).toStdString() + ")");
    // While it starts, Qt is held back until it stands, or until it gives up
    // on its platform in the one fatal message.
    std::vector<std::string> said;
    bool failed = false;
    {
        const std::lock_guard lock(held().mutex);
        if (held().starting) {
            if (type != QtFatalMsg) {
                held().messages.push_back({type, context.category ? context.category : "", text});
                return;
            }
            failed = true;
            for (const HeldMessage& message : held().messages)
                said.push_back(message.text.toStdString());
        }
    }
    if (failed) {
        said.push_back(text.toStdString());
        endWith(platformFailure(said));
    }
    qtHandler(type, context, text);
}

void onNoAnswer(int)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, noAnswerLine, noAnswerLength);
    _exit(1);
}

// What one of Qt's messages says is missing, or nothing.
std::string missing(const std::string& message)
{
    const std::string noDisplay = "could not connect to display";
    if (message.find(noDisplay) != std::string::npos) {
        std::string name = message.substr(message.find(noDisplay) + noDisplay.size());
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty())
            return "DISPLAY is not set";
        return "cannot connect to the display " + name;
    }
    if (message.find("Failed to create wl_display") != std::string::npos) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return std::string("cannot connect to the Wayland display ") +
               (wayland && *wayland ? wayland : "wayland-0");
    }
    const std::string notFound = "Could not find the Qt platform plugin \"";
    if (const auto at = message.find(notFound); at != std::string::npos) {
        const auto from = at + notFound.size();
        return "no platform plugin \"" + message.substr(from, message.find('"', from) - from) +
               "\" is installed";
    }
    return {};
}

} // namespace

std::string platformFailure(const std::vector<std::string>& messages)
{
    std::string reasons;
    for (const std::string& message : messages) {
        const std::string reason = missing(message);
        if (!reason.empty() && reasons.find(reason) == std::string::npos)
            reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (reasons.empty() && !messages.empty())
        reasons = messages.back().substr(0, messages.back().find('\n'));
    return "no display to show the windows on: " + reasons;
}

void watchPlatformStart(int argc, char* argv[])
{
    const char* display = std::getenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            display = argv[i + 1];
    const int length =
        std::snprintf(noAnswerLine, sizeof noAnswerLine,
                      "%s: no display to show the windows on: the display %.200s does not answer\n",
                      Program, display && *display ? display : "server");
    noAnswerLength = static_cast<std::size_t>(std::max(length, 0));
    qtHandler = qInstallMessageHandler(onQtMessage);
    struct sigaction action {};
    action.sa_handler = onNoAnswer;
    sigaction(SIGALRM, &action, nullptr);
    alarm(AnswerLimitSeconds);
}

void platformStarted()
{
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
    std::vector<HeldMessage> said;
    {
        const std::lock_guard lock(held().mutex);
        held().starting = false;
        said.swap(held().messages);
    }
    for (const HeldMessage& message : said)
        qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                  message.text);
}

} // namespace totalres
