// SPDX-License-Identifier: MIT
#include "app/sessionbus.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace totalres {

namespace {

using Clock = std::chrono::steady_clock;

struct BusSocket {
    sockaddr_un address;
    socklen_t length;
};

// The socket of the first address of the kinds unix:path= and
// unix:abstract=, with D-Bus's %-escapes undone.
std::optional<BusSocket> socketOf(const std::string& addresses)
{
    std::size_t from = 0;
    while (from < addresses.size()) {
        const std::size_t end = std::min(addresses.find(';', from), addresses.size());
        const std::string address = addresses.substr(from, end - from);
        from = end + 1;
        if (!address.starts_with("unix:"))
            continue;
        bool abstract = false;
        std::string path;
        std::size_t at = 5;
        while (at < address.size()) {
            const std::size_t stop = std::min(address.find(',', at), address.size());
            const std::string pair = address.substr(at, stop - at);
            at = stop + 1;
            if (pair.starts_with("path=")) {
                path = pair.substr(5);
            } else if (pair.starts_with("abstract=")) {
                path = pair.substr(9);
                abstract = true;
            }
        }
        std::string unescaped;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '%' && i + 2 < path.size()) {
                unescaped +=
                    static_cast<char>(std::strtol(path.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                unescaped += path[i];
            }
        }
        sockaddr_un socket{};
        socket.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (unescaped.empty() || unescaped.size() + offset >= sizeof socket.sun_path)
            continue;
        std::memcpy(socket.sun_path + offset, unescaped.data(), unescaped.size());
        // An abstract name is as long as it is, with no end of its own.
        const auto length = static_cast<socklen_t>(
            abstract ? offsetof(sockaddr_un, sun_path) + offset + unescaped.size() : sizeof socket);
        return BusSocket{socket, length};
    }
    return std::nullopt;
}

// Waits for `events` on `fd` until `deadline`; whether they came.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Whether the bus at `address` (as in DBUS_SESSION_BUS_ADDRESS) answers the
// first words of a client within `limit`. A bus that cannot be reached at
// all, or an address of a kind this does not know, counts as answering: Qt
// itself gives up on those at once.
bool sessionBusAnswers(const std::string& address, std::chrono::milliseconds limit)
{
    const std::optional<BusSocket> bus = socketOf(address);
    if (!bus)
        return true;
    const Clock::time_point deadline = Clock::now() + limit;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    bool answers = true;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&bus->address), bus->length) == 0 ||
        errno == EINPROGRESS || errno == EAGAIN) {
        // A client's first words: a zero byte, then a request to be known
        // by its user id. Any answer at all is a bus that answers.
        std::string request = std::string(1, '\0') + "AUTH EXTERNAL ";
        for (const char digit : std::to_string(getuid())) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
            request += hex;
        }
        request += "\r\n";
        answers = waitFor(fd, POLLOUT, deadline) &&
                  send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(request.size()) &&
                  waitFor(fd, POLLIN, deadline);
    }
    close(fd);
    return answers;
}

} // namespace

void setAsideASilentSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address || sessionBusAnswers(address, std::chrono::seconds(1)))
        return;
    std::fprintf(stderr,
                 "total-resistance: the session bus does not answer; going on without it\n");
    // An address of no kind that exists: Qt finds no bus there, at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "none:", 1);
}

} // namespace totalres
