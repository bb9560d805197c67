// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/qtoptions.h"
#include "platform/signalfreethread.h"
#include "platform/waylandlog.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace totalres {

namespace {

constexpr char Program[] = "total-resistance";
// How long the main thread may sleep without a word from the display, unless
// TOTALRES_DISPLAY_TIMEOUT says otherwise: far longer than any live server
// takes to answer, even across an ocean or on a machine that swaps.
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
// Written by the watch where it gives up, with the main thread stopped
// anywhere: made beforehand, in plain memory.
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

// What Qt 6.4 tries to show the windows on: its platforms, in turn ("xcb",
// "wayland;xcb"), and the display its X11 platform connects to. Both live as
// long as the program: words of argv or of the environment.
struct QtTries {
    std::string_view platforms;
    const char* display;
};

// QGuiApplication first takes its own options and their values from the
// words, -title's, -geometry's and -icon's only while the platform it is to
// try first is X11: so it is unless QT_QPA_PLATFORM names another first, or
// WAYLAND_DISPLAY is set, even empty, or XDG_SESSION_TYPE is wayland, and a
// -platform on the way decides anew. From the words left, the X11 platform
// takes -name's and -visual's values, and -display's, the last where there
// are several. Xlib opens an empty name as DISPLAY, as it does no name at all.
QtTries whatQtTries(int argc, char* argv[])
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool waylandFirst =
        std::getenv("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
    std::string_view platform = chosen && *chosen ? chosen : waylandFirst ? "wayland;xcb" : "xcb";
    std::vector<const char*> left;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        const std::optional<QtArgument> qt = qtArgument(argv[i]);
        const QtReader reader = qt ? qt->option->reader : QtReader::Application;
        if (!qt || qt->joined ||
            (reader != QtReader::Platform &&
             !(reader == QtReader::PlatformWhereX11First && platform.starts_with("xcb")))) {
            left.push_back(argv[i]);
            continue;
        }
        if (++i < argc && qt->option->name == "platform")
            platform = argv[i];
    }
    const char* named = nullptr;
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        const std::optional<QtArgument> qt = qtArgument(left[i]);
        if (!qt || qt->joined || qt->option->reader != QtReader::X11 ||
            qt->option->value == QtValue::None)
            continue;
        if (qt->option->name == "display")
            named = left[i + 1];
        ++i;
    }
    if (named && *named)
        return {platform, named};
    const char* display = std::getenv("DISPLAY");
    return {platform, display ? display : ""};
}

// Whether QT_QPA_PLATFORM or -platform names Wayland: otherwise Qt tries it
// only as the first choice on a Wayland session.
bool waylandAsked = false;
// The display the X11 platform tries, as Qt finds it.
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

// The main thread, as the watch sees it from a thread of its own: looking
// from there wakes nothing, so all that changes in the main thread is its
// own doing.
struct MainThread {
    clockid_t clock = 0;
    char statusPath[64] = {};
};

// One look at the main thread: the time it has run, how often it has waited
// (a voluntary context switch each time it goes to sleep), and its state.
struct Look {
    long long ranNanoseconds = -1;
    long waits = -1;
    char state = '?';
    bool operator==(const Look&) const = default;
};

// The digits after NAME in a /proc status text, or -1.
long numberAfter(const char* text, const char* name)
{
    const char* field = std::strstr(text, name);
    if (!field)
        return -1;
    field += std::strlen(name);
    while (*field == ' ' || *field == '\t')
        ++field;
    long number = -1;
    for (; *field >= '0' && *field <= '9'; ++field)
        number = (number < 0 ? 0 : number * 10) + (*field - '0');
    return number;
}

Look look(const MainThread& main)
{
    Look seen;
    timespec ran{};
    if (clock_gettime(main.clock, &ran) == 0)
        seen.ranNanoseconds = ran.tv_sec * 1'000'000'000LL + ran.tv_nsec;
    const int status = open(main.statusPath, O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return seen;
    char text[4096];
    const ssize_t length = read(status, text, sizeof text - 1);
    close(status);
    if (length <= 0)
        return seen;
    text[length] = '\0';
    seen.waits = numberAfter(text, "\nvoluntary_ctxt_switches:");
    if (const char* state = std::strstr(text, "\nState:")) {
        state += std::strlen("\nState:");
        while (*state == ' ' || *state == '\t')
            ++state;
        seen.state = *state;
    }
    return seen;
}

// How often the watch looks. A look comes at least this long after the one
// before, later where the machine is busy: a count of looks is never more
// time than went by.
constexpr auto LookPeriod = std::chrono::milliseconds(250);

// The watch on Qt's start, and what ends it once QApplication stands.
struct Watch {
    std::mutex mutex;
    std::condition_variable wake;
    bool over = false;
    std::thread thread;

    void stop()
    {
        {
            const std::lock_guard lock(mutex);
            over = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // Also where the program leaves while Qt starts, through exit().
    ~Watch() { stop(); }
};

Watch& watch()
{
    static Watch instance;
    return instance;
}

// The display counts as silent only while the main thread sleeps (state S,
// where a wait for the X server sleeps) and has neither run nor woken since
// the look before: a thread that computes, or waits for its disk (state D),
// or is kept from the processor by a busy machine (state R) is not waiting
// for the display; one that gets answers wakes for each. Where the main
// thread cannot be seen, the display is waited for.
void watchMainThread(const MainThread& main, unsigned looksToSilence)
{
    Look before = look(main);
    unsigned silentLooks = 0;
    std::unique_lock lock(watch().mutex);
    while (!watch().wake.wait_for(lock, LookPeriod, [] { return watch().over; })) {
        const Look seen = look(main);
        const bool silent =
            seen == before && seen.state == 'S' && seen.waits >= 0 && seen.ranNanoseconds >= 0;
        silentLooks = silent ? silentLooks + 1 : 0;
        before = seen;
        if (silentLooks < looksToSilence)
            continue;
        // Only system calls from here: the main thread may hold any lock,
        // stderr's or the allocator's, where it sleeps.
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, noAnswerLine, noAnswerLength);
        _exit(1);
    }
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
    const QtTries tries = whatQtTries(argc, argv);
    triedDisplay = tries.display;
    wordsAsked = qtWordsAsked();
    waylandAsked = namesWayland(std::getenv("QT_QPA_PLATFORM"));
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            waylandAsked = namesWayland(argv[i + 1]);
    const int length =
        std::snprintf(noAnswerLine, sizeof noAnswerLine,
                      "%s: no display to show the windows on: the display %.200s does not answer\n",
                      Program, *triedDisplay ? triedDisplay : "server");
    noAnswerLength = static_cast<std::size_t>(std::max(length, 0));
    qtHandler = qInstallMessageHandler(onQtMessage);
    // libwayland-client is loaded only where Qt is to try Wayland.
    if (namesWayland(std::string(tries.platforms).c_str()))
        routeWaylandWords(onWaylandLine);

    MainThread main;
    pthread_getcpuclockid(pthread_self(), &main.clock);
    std::snprintf(main.statusPath, sizeof main.statusPath, "/proc/self/task/%ld/status",
                  static_cast<long>(gettid()));
    const unsigned looksToSilence = answerLimitSeconds() * unsigned(1000 / LookPeriod.count());
    try {
        watch().thread =
            signalFreeThread([main, looksToSilence] { watchMainThread(main, looksToSilence); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt starts unwatched, as it would without the
        // program's help.
    }
}

void platformStarted()
{
    watch().stop();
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
