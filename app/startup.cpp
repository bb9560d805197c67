// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/waylandlog.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace totalres {

namespace {

constexpr char Program[] = "total-resistance";
// How long a display may take to answer the connection at all, unless
// TOTALRES_DISPLAY_TIMEOUT says otherwise: far longer than any live server
// takes, even across an ocean or on a machine that swaps.
constexpr unsigned AnswerLimitSeconds = 30;

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
    // Written by libwayland-client itself, as it is, rather than by Qt.
    bool fromLibwayland = false;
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

// Whether the user asked to hear Qt itself: its plugin search, its logging
// rules, or its warnings made fatal. Then all it says goes out as it comes.
bool qtWordsAsked()
{
    for (const char* name : {"QT_DEBUG_PLUGINS", "QT_LOGGING_RULES", "QT_LOGGING_CONF",
                             "QT_FATAL_WARNINGS", "QT_FATAL_CRITICALS"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

bool wordsAsked = false;
// Whether QT_QPA_PLATFORM or -platform names Wayland: otherwise Qt tries it
// only as the first choice on a Wayland session.
bool waylandAsked = false;
// The display the X11 platform tries: -display's, else DISPLAY's; both live
// as long as the program.
const char* triedDisplay = "";

void sayAsQtWould(const HeldMessage& message)
{
    if (message.fromLibwayland) {
        std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
        return;
    }
    qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
              message.text);
}

// libwayland-client's own words: held while Qt's platform comes up, as Qt's
// are, then written as libwayland would write them.
void onWaylandLine(const char* line)
{
    {
        const std::lock_guard lock(held().mutex);
        if (held().starting && !wordsAsked) {
            held().messages.push_back({QtWarningMsg, "", QString::fromLocal8Bit(line), true});
            return;
        }
    }
    std::fprintf(stderr, "%s\n", line);
}

// Whether a platform list ("wayland;xcb", "wayland-egl:option") names Wayland.
bool namesWayland(const char* platforms)
{
    for (const QString& platform : QString::fromLocal8Bit(platforms).split(';'))
        if (platform.section(':', 0, 0).trimmed().toLower().startsWith("wayland"))
            return true;
    return false;
}

// What Qt and libwayland said of a try of Wayland that nobody asked for and
// that Qt gave up for another platform, which stands: it concerns no window.
bool ofAWaylandTryGivenUp(const HeldMessage& message)
{
    if (waylandAsked || QGuiApplication::platformName().startsWith("wayland"))
        return false;
    return message.fromLibwayland ||
           (message.category == "qt.qpa.plugin" &&
            message.text.contains("Qt platform plugin \"wayland")) ||
           message.text.startsWith("Failed to create wl_display");
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt's own words name xcb's reason: "The X11 connection broke (error 1)...".
    if (text.startsWith("The X11 connection broke"))
        endWith("the connection to the display was lost (" +
                text.section('(', 1).section(')', 0, 0).toStdString() + ")");
    // While it starts, Qt is held back until it stands, or until it gives up
    // on its platform in the one fatal message; unless its words were asked
    // for, when they go out at once.
    std::vector<HeldMessage> said;
    {
        const std::lock_guard lock(held().mutex);
        if (held().starting) {
            held().messages.push_back({type, context.category ? context.category : "", text});
            if (type != QtFatalMsg && !wordsAsked)
                return;
            if (type == QtFatalMsg)
                said = held().messages;
        }
    }
    if (type != QtFatalMsg || said.empty()) {
        qtHandler(type, context, text);
        return;
    }
    std::vector<StartMessage> start;
    start.reserve(said.size());
    for (const HeldMessage& message : said)
        start.push_back({message.category, message.text.toStdString()});
    const std::string reasons = platformFailure(start, triedDisplay);
    // Qt's words where they were asked for, or where they are all there is
    // to say; then the program's own line for a cause it knows.
    if (wordsAsked)
        sayAsQtWould(said.back());
    else if (reasons.empty())
        for (const HeldMessage& message : said)
            sayAsQtWould(message);
    if (reasons.empty())
        std::_Exit(1);
    endWith("no display to show the windows on: " + reasons);
}

// How many times the main thread has waited: it waits once, for good, for a
// display that never answers, and again after each reply of one that does,
// however slowly it answers. Made of system calls alone, for the alarm; -1
// where it cannot be told.
long mainThreadWaits()
{
    char path[64] = "/proc/self/task/";
    std::size_t end = std::strlen(path);
    char digits[24];
    std::size_t count = 0;
    for (long pid = getpid(); pid > 0 && count < sizeof digits; pid /= 10)
        digits[count++] = static_cast<char>('0' + pid % 10);
    while (count > 0)
        path[end++] = digits[--count];
    std::memcpy(path + end, "/status", 8);
    const int status = open(path, O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return -1;
    char text[4096];
    const ssize_t length = read(status, text, sizeof text - 1);
    close(status);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    const char* field = std::strstr(text, "\nvoluntary_ctxt_switches:");
    if (!field)
        return -1;
    field += std::strlen("\nvoluntary_ctxt_switches:");
    while (*field == ' ' || *field == '\t')
        ++field;
    long waits = 0;
    for (; *field >= '0' && *field <= '9'; ++field)
        waits = waits * 10 + (*field - '0');
    return waits;
}

unsigned answerLimit = 0;
unsigned silentSeconds = 0;
long waitsSeen = -1;

// Looks once a second while Qt starts: the start ends only after a whole
// limit of seconds in none of which the main thread woke but for this look.
// A thread asleep throughout shows one wait more each second, the one it goes
// back to after the look; one that gets answers shows more.
void onTick(int)
{
    const int interruptedErrno = errno;
    const long waits = mainThreadWaits();
    silentSeconds = waits < 0 || waits > waitsSeen + 1 ? 0 : silentSeconds + 1;
    waitsSeen = waits;
    if (silentSeconds < answerLimit) {
        alarm(1);
        errno = interruptedErrno;
        return;
    }
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, noAnswerLine, noAnswerLength);
    _exit(1);
}

unsigned answerLimitSeconds()
{
    const char* limit = std::getenv("TOTALRES_DISPLAY_TIMEOUT");
    char* end = nullptr;
    const unsigned long seconds = limit ? std::strtoul(limit, &end, 10) : 0;
    return limit && *limit && *end == '\0' && seconds > 0 && seconds < 86400
               ? static_cast<unsigned>(seconds)
               : AnswerLimitSeconds;
}

// What one of Qt's messages says is missing, by the part of Qt that says it,
// or nothing.
std::string missing(const StartMessage& message, const std::string& display)
{
    // The X11 platform says so when it cannot connect to the display.
    if (message.category == "qt.qpa.xcb")
        return display.empty() ? "DISPLAY is not set" : "cannot connect to the display " + display;
    // The Wayland platform says so in its own part of Qt, or in none.
    if ((message.category == "qt.qpa.wayland" || message.category.empty() ||
         message.category == "default") &&
        message.text.find("wl_display") != std::string::npos) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return std::string("cannot connect to the Wayland display ") +
               (wayland && *wayland ? wayland : "wayland-0");
    }
    // A plugin that is not there is named in quotes; one that is there but
    // does not load is no missing display, and is left to Qt's own words.
    const std::string notFound = "Could not find";
    if (message.category == "qt.qpa.plugin" && message.text.starts_with(notFound)) {
        const auto from = message.text.find('"') + 1;
        if (from > 0)
            return "no platform plugin \"" +
                   message.text.substr(from, message.text.find('"', from) - from) +
                   "\" is installed";
    }
    return {};
}

} // namespace

std::string platformFailure(const std::vector<StartMessage>& messages, const std::string& display)
{
    std::string reasons;
    for (const StartMessage& message : messages) {
        const std::string reason = missing(message, display);
        if (!reason.empty() && reasons.find(reason) == std::string::npos)
            reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    return reasons;
}

void watchPlatformStart(int argc, char* argv[])
{
    const char* display = std::getenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            display = argv[i + 1];
    triedDisplay = display ? display : "";
    wordsAsked = qtWordsAsked();
    waylandAsked = namesWayland(std::getenv("QT_QPA_PLATFORM"));
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            waylandAsked = namesWayland(argv[i + 1]);
    const int length =
        std::snprintf(noAnswerLine, sizeof noAnswerLine,
                      "%s: no display to show the windows on: the display %.200s does not answer\n",
                      Program, display && *display ? display : "server");
    noAnswerLength = static_cast<std::size_t>(std::max(length, 0));
    qtHandler = qInstallMessageHandler(onQtMessage);
    routeWaylandWords(onWaylandLine);
    struct sigaction action {};
    action.sa_handler = onTick;
    // Qt, reading and waiting as it starts, goes on where the alarm found it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    answerLimit = answerLimitSeconds();
    waitsSeen = mainThreadWaits();
    alarm(1);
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
        if (!wordsAsked && !ofAWaylandTryGivenUp(message))
            sayAsQtWould(message);
}

} // namespace totalres
