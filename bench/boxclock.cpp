// SPDX-License-Identifier: MIT
// Times the step from one question to the next, on the X server in DISPLAY
// without a window manager: from the XTest Return that answers a question to
// the next question shown, painted and holding the keyboard, whether it comes
// in a new box or in the same one. The calculator and a minimal loop of Qt
// input boxes (boxloop) are timed in turn, a few entries of each.
//
// Usage: boxclock ENTRIES CALCULATOR BOXLOOP
// Each entry answers twelve questions with 1 and times the steps between them,
// then ends with 0 (the calculator) or goes on (the loop). Prints each one's
// median and quartiles, and the calculator's ratio to the loop.
#include "tests/x11tools/xclient.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int StepsPerEntry = 12;
constexpr auto Deadline = std::chrono::seconds(20);
// A repaint of a label or a field, not a caret's blink.
constexpr int WideDamage = 20;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "boxclock: %s\n", why.c_str());
    std::exit(1);
}

class Screen {
public:
    Screen()
    {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_))
            fail("cannot reach the X server in DISPLAY");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        auto* damage =
            xcb_damage_query_version_reply(x_, xcb_damage_query_version(x_, 1, 1), nullptr);
        if (!damage)
            fail("the X server lacks the DAMAGE extension");
        std::free(damage);
        damageEvent_ = xcb_get_extension_data(x_, &xcb_damage_id)->first_event;
        // New windows are watched for drawing from their creation on.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        keyboard_.emplace(x_);
        xcb_flush(x_);
    }
    ~Screen() { xcb_disconnect(x_); }

    void key(xcb_keysym_t sym)
    {
        const xcb_keycode_t code = keyboard_->key(sym).first;
        if (code == 0)
            fail("no key for a symbol");
        xcb_test_fake_input(x_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(x_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(x_);
    }

    // Waits until a window titled `title` holds the keyboard and has been
    // drawn on widely since `since`, and gives the moment it was.
    Clock::time_point ready(const std::string& title, Clock::time_point since)
    {
        const auto until = Clock::now() + Deadline;
        while (Clock::now() < until) {
            const xcb_window_t focused = focus();
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    xcb_damage_create(x_, xcb_generate_id(x_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(x_);
                } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                    const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    if (damage->area.width >= WideDamage)
                        drawn_[damage->drawable] = Clock::now();
                }
                std::free(event);
            }
            const auto drawn = drawn_.find(focused);
            if (drawn != drawn_.end() && drawn->second >= since && this->title(focused) == title)
                return Clock::now();
            pollfd connection{xcb_get_file_descriptor(x_), POLLIN, 0};
            poll(&connection, 1, 1);
        }
        fail("no '" + title + "' ready within " + std::to_string(Deadline.count()) + " s");
    }

    // Lets what the program draws now pass, until it has been quiet a while.
    void quiet()
    {
        pollfd connection{xcb_get_file_descriptor(x_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_))
                std::free(event);
            if (poll(&connection, 1, 20) == 0)
                return;
        }
    }

private:
    xcb_window_t focus()
    {
        auto* reply = xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr);
        const xcb_window_t window = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return window;
    }

    std::string title(xcb_window_t window) { return totalres::x11::text(x_, window); }

    xcb_connection_t* x_;
    xcb_window_t root_;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, Clock::time_point> drawn_;
    std::optional<totalres::x11::Keyboard> keyboard_;
};

pid_t start(const char* program)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

constexpr char Question[] = "Total Resistance";

// Answers twelve questions with 1, timing each step to the next question.
void timeEntry(Screen& screen, std::vector<double>& steps)
{
    screen.ready(Question, Clock::time_point());
    for (int step = 0; step < StepsPerEntry; ++step) {
        screen.key(XK_1);
        screen.quiet();
        const auto answered = Clock::now();
        screen.key(XK_Return);
        const auto next = screen.ready(Question, answered);
        steps.push_back(std::chrono::duration<double, std::milli>(next - answered).count());
    }
}

std::vector<double> timeCalculator(Screen& screen, const char* program, int entries)
{
    std::vector<double> steps;
    const pid_t pid = start(program);
    screen.ready("Finding Total Resistance in a Circuit", Clock::time_point());
    for (int entry = 0; entry < entries; ++entry) {
        // Series and Begin, from the first state or from Another?'s.
        for (xcb_keysym_t sym : {XK_space, XK_Tab, XK_space})
            screen.key(sym);
        timeEntry(screen, steps);
        screen.key(XK_0);
        screen.key(XK_Return);
        screen.ready("Finding Total Resistance in a Circuit", Clock::time_point());
        screen.key(XK_space); // Another?
        screen.quiet();
    }
    end(pid);
    return steps;
}

std::vector<double> timeLoop(Screen& screen, const char* program, int entries)
{
    std::vector<double> steps;
    const pid_t pid = start(program);
    for (int entry = 0; entry < entries; ++entry)
        timeEntry(screen, steps);
    end(pid);
    return steps;
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::lround(q * static_cast<double>(values.size() - 1)))];
}

void report(const char* name, const std::vector<double>& steps)
{
    std::printf("%-12s %3zu steps: median %.2f ms (quartiles %.2f to %.2f)\n", name, steps.size(),
                quantile(steps, 0.5), quantile(steps, 0.25), quantile(steps, 0.75));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ENTRIES CALCULATOR BOXLOOP\n", argv[0]);
        return 2;
    }
    const int entries = std::max(1, std::atoi(argv[1]));
    std::signal(SIGPIPE, SIG_IGN);
    Screen screen;
    std::vector<double> calculator;
    std::vector<double> loop;
    // In turn, so that a change in the machine's load falls on both.
    for (int round = 0; round < entries; ++round) {
        const auto c = timeCalculator(screen, argv[2], 1);
        calculator.insert(calculator.end(), c.begin(), c.end());
        const auto l = timeLoop(screen, argv[3], 1);
        loop.insert(loop.end(), l.begin(), l.end());
    }
    report("calculator", calculator);
    report("box loop", loop);
    std::printf("ratio of the medians, calculator to box loop: %.3f\n",
                quantile(calculator, 0.5) / quantile(loop, 0.5));
    return 0;
}
