// SPDX-License-Identifier: MIT
#include "platform/sessionbus.h"

#include <dbus/dbus.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// In the child: connects as Qt's connection to the session bus does, through
// libdbus's own search for it (each address of DBUS_SESSION_BUS_ADDRESS in
// turn; where that is unset, $XDG_RUNTIME_DIR/bus, else an autolaunch), and
// greets it in full: authentication, BEGIN, and the Hello call. Tells the
// parent on `told` once that is over, however it went: only a greeting that
// never ends keeps Qt waiting. The connection ends with the child, which
// closes its socket.
[[noreturn]] void greetSessionBus(int told)
{
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    const char over = 1;
    [[maybe_unused]] const ssize_t written = write(told, &over, 1);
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

// Whether the greeting of the session bus is over within `limit`. A child
// greets it, forked while this process has one thread, so that libdbus in
// this process stays as it was for Qt: a greeting that never ends is left to
// the child, which is ended with all that it started.
bool greetingEnds(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0)
        return true;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(told[0]);
        close(told[1]);
        return true;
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
    close(told[0]);
    if (over) {
        // The child's end takes about as long as its greeting: the program
        // goes on meanwhile, and a thread of its own collects the child.
        try {
            std::thread([child] { reap(child); }).detach();
        } catch (const std::system_error&) {
            reap(child);
        }
        return true;
    }
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    reap(child);
    return false;
}

} // namespace

void setAsideASilentSessionBus()
{
    if (greetingEnds(GreetingLimit))
        return;
    std::fprintf(stderr,
                 "total-resistance: the session bus does not answer; going on without it\n");
    // An address of no kind that libdbus knows: Qt's connection fails at
    // once, and with the variable set, libdbus looks for no bus elsewhere and
    // starts none.
    setenv("DBUS_SESSION_BUS_ADDRESS", "none:", 1);
}

} // namespace totalres
