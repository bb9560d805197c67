// SPDX-License-Identifier: MIT
#include "platform/sessionbus.h"

#include "platform/signalfreethread.h"

#include <dbus/dbus.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace totalres {

namespace {

using Clock = std::chrono::steady_clock;

// A live bus greets a client in a few milliseconds; the window is to come
// within three seconds of the start, whatever the bus does.
constexpr std::chrono::milliseconds GreetingLimit{2000};

// How the greeting of the session bus went.
enum class Greeting {
    Answered, // a bus took the connection and answered Hello
    NoBus,    // libdbus found no bus, or the one it found refused
    Silent,   // the greeting was not over in time
};

// What the child writes to its parent once its greeting is over.
constexpr char BusAnswered = 'y';
constexpr char NoBusFound = 'n';

// In the child: connects as Qt's connection to the session bus does, through
// libdbus's own search for it (each address of DBUS_SESSION_BUS_ADDRESS in
// turn; where that is unset, $XDG_RUNTIME_DIR/bus, else an autolaunch), and
// greets it in full: authentication, BEGIN, and the Hello call. Tells the
// parent on `told` once that is over, and whether a bus answered. The
// connection ends with the child, which closes its socket.
[[noreturn]] void greetSessionBus(int told)
{
    DBusError error;
    dbus_error_init(&error);
    const char word = dbus_bus_get_private(DBUS_BUS_SESSION, &error) ? BusAnswered : NoBusFound;
    [[maybe_unused]] const ssize_t written = write(told, &word, 1);
    _exit(0);
}

// Whether word comes on `fd`, or its other end closes, by `deadline`. A
// poll that fails counts as word: Qt then finds out for itself.
bool heardBy(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched{fd, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true;
    }
}

void reap(pid_t child)
{
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Starts `work` on a thread of its own, left to end by itself. False where
// no thread can be had.
template <typename Work> bool startAside(Work work)
{
    try {
        signalFreeThread(std::move(work)).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// How the greeting of the session bus goes within `limit`. A child greets
// it, forked while this process has one thread, so that libdbus in this
// process stays as it was for Qt: a greeting that never ends is left to the
// child, which is ended with all that it started. Where the child cannot be
// had, the bus counts as answering: Qt then finds out for itself.
Greeting greetingInAChildWithin(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0)
        return Greeting::Answered;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(told[0]);
        close(told[1]);
        return Greeting::Answered;
    }
    if (child == 0) {
        close(told[0]);
        // A process group of its own, so that what an autolaunch starts
        // (dbus-launch, waiting on a display) ends with it; and it ends
        // with the program.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        // What libdbus has to say of the bus, Qt says again.
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0)
            for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                dup2(null, standard);
        greetSessionBus(told[1]);
    }
    close(told[1]);
    // Set on both sides, so that the group is there before it may be ended.
    setpgid(child, child);
    const bool over = heardBy(told[0], deadline);
    char word = BusAnswered;
    if (over) {
        while (read(told[0], &word, 1) < 0 && errno == EINTR) {
        }
    }
    close(told[0]);
    if (over) {
        // The child's end takes about as long as its greeting: the program
        // goes on meanwhile, and a thread of its own collects the child.
        if (!startAside([child] { reap(child); }))
            reap(child);
        return word == NoBusFound ? Greeting::NoBus : Greeting::Answered;
    }
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    reap(child);
    return Greeting::Silent;
}

// Whether each address of the list is of a kind that libdbus reaches over a
// socket of its own, starting no program: a Unix socket, or TCP.
bool reachedBySocketsAlone(const char* addresses)
{
    DBusError error;
    dbus_error_init(&error);
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    if (!dbus_parse_address(addresses, &entries, &count, &error)) {
        dbus_error_free(&error);
        return false;
    }
    bool socketsAlone = count > 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view kind = dbus_address_entry_get_method(entries[i]);
        socketsAlone = socketsAlone && (kind == "unix" || kind == "tcp" || kind == "nonce-tcp");
    }
    dbus_address_entries_free(entries);
    return socketsAlone;
}

// The word of a greeting on a thread of its own, shared with that thread,
// which may outlive the wait for it.
struct GreetingWord {
    std::mutex mutex;
    std::condition_variable told;
    bool over = false;
    bool answered = false;
};

// Greets the bus at `addresses` in this process, as Qt's connection will:
// connects to each address in turn, authenticates and calls Hello. On a
// thread of its own, as a connect() to a socket whose listener never
// accepts does not return; a greeting given up on is left to end there.
// Its connection is private: nothing of it is shared with Qt's, and it
// takes none of the locks libdbus keeps for the connections it shares, so a
// greeting left waiting holds up no other. No program is started, so
// nothing is left running.
Greeting greetingInProcessWithin(const char* addresses, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    const auto word = std::make_shared<GreetingWord>();
    auto greet = [word, address = std::string(addresses), limit] {
        DBusError error;
        dbus_error_init(&error);
        bool answered = false;
        if (DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error)) {
            if (DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                                  DBUS_INTERFACE_DBUS, "Hello")) {
                DBusMessage* reply = dbus_connection_send_with_reply_and_block(
                    bus, hello, static_cast<int>(limit.count()), &error);
                answered = reply != nullptr;
                if (reply)
                    dbus_message_unref(reply);
                dbus_message_unref(hello);
            }
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
        dbus_error_free(&error);
        const std::lock_guard lock(word->mutex);
        word->over = true;
        word->answered = answered;
        word->told.notify_all();
    };
    if (!startAside(std::move(greet)))
        return Greeting::Answered;
    std::unique_lock lock(word->mutex);
    if (!word->told.wait_until(lock, deadline, [&word] { return word->over; }))
        return Greeting::Silent;
    return word->answered ? Greeting::Answered : Greeting::NoBus;
}

// Whether a file of that name is in the folder.
bool holds(const std::string& folder, const char* name)
{
    const std::string path = (folder.empty() ? std::string(".") : folder) + '/' + name;
    return access(path.c_str(), F_OK) == 0;
}

// Whether libdbus could find a session bus with DBUS_SESSION_BUS_ADDRESS
// unset: the socket $XDG_RUNTIME_DIR/bus, else a bus that dbus-launch
// starts or finds for it (the autolaunch), run from libdbus's own folder of
// programs or through PATH as execvp finds it. Anything of that name counts,
// whatever it is: only where nothing is there at all is the answer no.
bool aBusMayBeFound()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && holds(runtime, "bus"))
        return true;
    if (holds(TOTALRES_DBUS_BINDIR, "dbus-launch"))
        return true;
    std::string path;
    if (const char* variable = std::getenv("PATH")) {
        path = variable;
    } else {
        // execvp's own search path where PATH is unset.
        path.resize(confstr(_CS_PATH, nullptr, 0));
        confstr(_CS_PATH, path.data(), path.size());
        path.resize(std::strlen(path.c_str()));
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(':', start);
        if (holds(path.substr(start, end - start), "dbus-launch"))
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

// An address of no kind that libdbus knows: Qt's connection fails at once,
// and with the variable set, libdbus looks for no bus elsewhere and starts
// none.
void goWithoutABus()
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "none:", 1);
}

} // namespace

void setAsideASilentSessionBus()
{
    // Where there is no bus to be found, the greeting is spared: with no
    // address, no socket and no dbus-launch, libdbus's search ends in an
    // autolaunch that fails to start, a fork and a failed exec of
    // dbus-launch in each folder of PATH, some milliseconds of the start.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !aBusMayBeFound()) {
        goWithoutABus();
        return;
    }
    // A greeting over sockets alone is had in this process, sparing the
    // child's fork; every other one, with the autolaunch and the programs
    // that libdbus may start, in a child that can be ended with all it
    // started.
    const char* addresses = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const Greeting greeting = addresses && reachedBySocketsAlone(addresses)
                                  ? greetingInProcessWithin(addresses, GreetingLimit)
                                  : greetingInAChildWithin(GreetingLimit);
    switch (greeting) {
    case Greeting::Answered:
        return;
    case Greeting::NoBus:
        // Qt's connection, a moment later, would search the same way and
        // find no bus either, after the same failed autolaunch: it is spared
        // that, and said nothing, as it says nothing where there is no bus.
        goWithoutABus();
        return;
    case Greeting::Silent:
        std::fprintf(stderr,
                     "total-resistance: the session bus does not answer; going on without it\n");
        goWithoutABus();
        return;
    }
}

} // namespace totalres
