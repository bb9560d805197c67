// SPDX-License-Identifier: MIT
// Starts programs on the X server in DISPLAY, interleaved, and times each from
// the moment it is started to the moment its main window is mapped; then reads
// its resident memory once the window is up.
//
// Usage: startupclock RUNS TITLE PROGRAM [TITLE PROGRAM]...
// Prints each program's median and spread, and each program's ratio to the last.
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The figures of one start. `ms` and `cpuMs` stop at the mapping of the window, while the two
// memory figures are read later and are -1 when they could not be read.
struct Sample {
    double ms;
    double cpuMs;
    long rssKb;
    long hwmKb;
};

// How long a program may take to show its window before the run is given up.
constexpr std::chrono::seconds WindowDeadline{20};

// Prints errno's text, so it has to be called straight after the failed call.
[[noreturn]] void die(const char* what)
{
    std::perror(what);
    std::exit(1);
}

// Takes the text only if all of it is one number that fits a long: "12" gives 12, while "12x", "
// 12" and the empty text give nothing.
std::optional<long> parseLong(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One program under test. Its `title` is what `measure` recognises the window by, so it must equal
// the window's title exactly.
struct Subject {
    std::string title;
    std::string program;
    std::vector<Sample> samples;
};

std::string windowTitle(xcb_connection_t* x, xcb_window_t window)
{
    return totalres::x11::text(x, window);
}

// CPU time of all the process's threads so far: steadier than the wall clock
// on a busy machine.
double cpuMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double ns = 0;
    // With an error code, a task directory that cannot be opened gives an empty loop and a result
    // of 0 instead of an exception.
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        std::ifstream schedstat(task.path() / "schedstat");
        // The first number in schedstat is the thread's time on the CPU in nanoseconds. A thread
        // that ends before its file is read adds nothing.
        double onCpu = 0;
        if (schedstat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// Finds the line that starts with the field's name and a colon, then cuts out its number: "VmRSS:
// 5120 kB" gives 5120. Without such a line, or with no number in it, the result is -1.
long statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) {
            std::string_view value(line);
            value.remove_prefix(field.size() + 1);
            // When only blanks are left the search gives npos, and removing more than the view
            // holds is undefined, hence the limit.
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
            value = value.substr(0, value.find(' '));
            return parseLong(value).value_or(-1);
        }
    return -1;
}

// Ends the child, which must be one: a pid of 0 or -1 would signal the
// whole process group or every process of the user.
void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // 0 means the child is still running; any other answer ends the wait. Waiting also reaps the
    // child, so runs do not pile up zombies.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Stops the whole benchmark, since exit also drops the samples taken so far. The child is ended
// first, or it would outlive this process.
[[noreturn]] void giveUp(pid_t pid, const Subject& subject, const char* why)
{
    std::fprintf(stderr, "%s: %s\n", subject.program.c_str(), why);
    endChild(pid);
    std::exit(1);
}

Sample measure(xcb_connection_t* x, const Subject& subject)
{
    // Taken before the fork, so the time includes creating the process and loading the program.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        // execl returns only on failure. The child then leaves by _exit, which skips the exit
        // handlers and stdio buffers it shares in copy with the parent; the parent sees it as a
        // program that ended without a window.
        execl(subject.program.c_str(), subject.program.c_str(), static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    double ms = -1;
    double cpuMs = -1;
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (ms < 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        // The failure checks run only once no event is waiting, so a mapping that has already
        // arrived is handled first.
        if (!event) {
            if (xcb_connection_has_error(x))
                giveUp(pid, subject, "lost the X server");
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                giveUp(pid, subject, "ended before its window was mapped");
            if (std::chrono::steady_clock::now() - start > WindowDeadline)
                giveUp(pid, subject, "no window in time");
            // Sleeps until the server sends something, but at most 50 ms, so that an ended child
            // or a passed deadline is noticed without any event.
            poll(&connection, 1, 50);
            continue;
        }
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Read before the title is asked for, which would otherwise add its round trip to the
            // server to the result.
            const auto mapped = std::chrono::steady_clock::now();
            if (windowTitle(x, map->window) == subject.title) {
                ms = std::chrono::duration<double, std::milli>(mapped - start).count();
                cpuMs = cpuMilliseconds(pid);
            }
        }
        std::free(event);
    }
    // Up: mapped, and given a moment for its first paint.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The status file must be read while the process lives, so this comes before `endChild`.
    const Sample sample{ms, cpuMs, statusField(pid, "VmRSS"), statusField(pid, "VmHWM")};
    endChild(pid);
    return sample;
}

// Sorts its own copy, leaving the caller's samples in run order. For 10, 20, 30 and 50 it gives
// (20 + 30) / 2 = 25. There must be at least one sample, which the lower limit on RUNS ensures.
template <typename Field> double median(std::vector<Sample> samples, Field field)
{
    std::sort(samples.begin(), samples.end(),
              [&](const Sample& a, const Sample& b) { return field(a) < field(b); });
    const std::size_t n = samples.size();
    return n % 2 ? field(samples[n / 2]) : (field(samples[n / 2 - 1]) + field(samples[n / 2])) / 2;
}

template <typename Field>
std::pair<double, double> range(const std::vector<Sample>& samples, Field field)
{
    double low = field(samples.front()), high = low;
    for (const Sample& s : samples) {
        low = std::min(low, field(s));
        high = std::max(high, field(s));
    }
    return {low, high};
}

} // namespace

int main(int argc, char* argv[])
{
    // The program's name, RUNS and whole pairs make an even count, 4 at the least.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s RUNS TITLE PROGRAM [TITLE PROGRAM]...\n", argv[0]);
        return 2;
    }
    const std::optional<long> runs = parseLong(argv[1]);
    if (!runs || *runs < 1 || *runs > 10000) {
        std::fprintf(stderr, "RUNS must be a number from 1 to 10000, not '%s'\n", argv[1]);
        return 2;
    }
    std::vector<Subject> subjects;
    for (int i = 2; i + 1 < argc; i += 2)
        subjects.push_back({argv[i], argv[i + 1], {}});

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server in DISPLAY\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Reports the mapping of the root's direct children, whichever client made them.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // Requests wait in a buffer until flushed; the selection must be on its way before the first
    // program starts, or its mapping could be missed.
    xcb_flush(x);

    // One unmeasured start each fills the disk cache for all.
    for (Subject& subject : subjects)
        measure(x, subject);
    // Each round starts every program once, so a slow change in the machine's load falls on all of
    // them alike.
    for (long run = 0; run < *runs; ++run)
        for (Subject& subject : subjects)
            subject.samples.push_back(measure(x, subject));

    auto ms = [](const Sample& s) { return s.ms; };
    auto cpu = [](const Sample& s) { return s.cpuMs; };
    // Converted to double so that the mean of the two middle values in `median` keeps its half.
    auto rss = [](const Sample& s) { return static_cast<double>(s.rssKb); };
    auto hwm = [](const Sample& s) { return static_cast<double>(s.hwmKb); };
    std::printf("%ld runs each, interleaved\n", *runs);
    for (const Subject& s : subjects) {
        const auto [fast, slow] = range(s.samples, ms);
        std::printf("%s\n  time to window %.1f ms (%.1f to %.1f), CPU %.1f ms, VmRSS %.0f kB, "
                    "VmHWM %.0f kB\n",
                    s.program.c_str(), median(s.samples, ms), fast, slow, median(s.samples, cpu),
                    median(s.samples, rss), median(s.samples, hwm));
    }
    const Subject& reference = subjects.back();
    // Stops before the reference itself, so a single program prints no ratio. Medians of 240 ms
    // and 200 ms print as 1.200: above 1 means more than the reference.
    for (std::size_t i = 0; i + 1 < subjects.size(); ++i) {
        const Subject& s = subjects[i];
        std::printf("ratio to the reference: time %.3f  CPU %.3f  VmRSS %.3f  VmHWM %.3f\n",
                    median(s.samples, ms) / median(reference.samples, ms),
                    median(s.samples, cpu) / median(reference.samples, cpu),
                    median(s.samples, rss) / median(reference.samples, rss),
                    median(s.samples, hwm) / median(reference.samples, hwm));
    }
    xcb_disconnect(x);
    return 0;
}
