// SPDX-License-Identifier: MIT
// The monkey: a seeded random storm of what a person does to the program's
// windows (clicks, double and middle clicks, keys, typing, pastes with and
// without clipboard contents, close requests), sent through the X server's
// test extension under a window manager. The program must never end unasked,
// hang or report a sanitizer error; when it ends the way it allows (Good-Bye,
// a close box) it is started again and the storm goes on.
//
// Usage: monkey PROGRAM SEED SECONDS LOG [REPLAY-LOG]
// Every event is written to LOG as one line; given a REPLAY-LOG, the events
// are taken from it instead of the seed.
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a window may take to answer a ping before it is asked again, and
// how long it then has: a hung program never answers, a busy machine late.
constexpr std::chrono::seconds PingLimit{5};
constexpr std::chrono::seconds SecondPingLimit{60};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    std::exit(1);
}

struct Window {
    xcb_window_t id;
    std::string title;
    int x, y, width, height; // on the screen
};

class Display {
public:
    Display()
    {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_))
            fail("cannot reach the X server in DISPLAY");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        root_ = screen->root;
        // Qt sends its answers to pings to the root with the structure mask.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        // A window of our own, to own the clipboard with and to ask the
        // window manager about.
        owner_ = xcb_generate_id(x_);
        const uint32_t ownMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, owner_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &ownMask);
        keyboard_.emplace(x_);
        if (keyboard_->empty())
            fail("no keyboard mapping");
        xcb_flush(x_);
    }
    ~Display() { xcb_disconnect(x_); }

    // Interned once each: the storm asks for the same few names all the time.
    xcb_atom_t atom(const char* name)
    {
        const auto known = atoms_.find(name);
        if (known != atoms_.end())
            return known->second;
        const xcb_atom_t found = totalres::x11::intern(x_, name);
        atoms_.emplace(name, found);
        return found;
    }

    // The program's mapped top-level windows, found by their process id.
    std::vector<Window> windowsOf(pid_t pid)
    {
        std::vector<Window> found;
        for (xcb_window_t id : cardinals(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
            const std::vector<uint32_t> owner =
                cardinals(id, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
            if (owner.empty() || static_cast<pid_t>(owner.front()) != pid)
                continue;
            auto* attributes =
                xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, id), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, id), nullptr);
            auto* place = xcb_translate_coordinates_reply(
                x_, xcb_translate_coordinates(x_, id, root_, 0, 0), nullptr);
            if (viewable && geometry && place)
                found.push_back(
                    {id, title(id), place->dst_x, place->dst_y, geometry->width, geometry->height});
            std::free(geometry);
            std::free(place);
        }
        return found;
    }

    void move(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }
    void button(int which, bool down)
    {
        fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, which, 0, 0);
    }

    // Presses the keys of a combination together, then lets them go.
    void keys(const std::vector<xcb_keysym_t>& combination)
    {
        std::vector<xcb_keycode_t> held;
        for (xcb_keysym_t sym : combination) {
            const auto [code, shifted] = keyboard_->key(sym);
            if (code == 0)
                continue;
            if (shifted)
                held.push_back(keyboard_->key(XK_Shift_L).first);
            held.push_back(code);
        }
        for (xcb_keycode_t code : held)
            fake(XCB_KEY_PRESS, code, 0, 0);
        for (auto code = held.rbegin(); code != held.rend(); ++code)
            fake(XCB_KEY_RELEASE, *code, 0, 0);
    }

    // Asks the window manager to close the window, as its close box does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2; // from a pager or a person
        xcb_send_event(x_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(x_);
    }

    // Whether the window's client answers a _NET_WM_PING within the limit,
    // or the window is gone meanwhile.
    bool answersPing(xcb_window_t window, std::chrono::seconds limit)
    {
        const uint32_t stamp = ++pings_;
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = window;
        ping.type = atom("WM_PROTOCOLS");
        ping.data.data32[0] = atom("_NET_WM_PING");
        ping.data.data32[1] = stamp;
        ping.data.data32[2] = window;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&ping));
        xcb_flush(x_);
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (pumpUntil([&](xcb_generic_event_t* event) {
                    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                        return false;
                    const auto* pong = reinterpret_cast<xcb_client_message_event_t*>(event);
                    return pong->window == root_ && pong->data.data32[1] == stamp;
                }))
                return true;
            if (!exists(window))
                return true;
        }
        return false;
    }

    // Returns once the window manager has handled all that came before: it
    // answers a request for the frame of our own window in its turn.
    void syncWithWindowManager()
    {
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        xcb_delete_property(x_, owner_, extents);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = owner_;
        request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(x_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(x_);
        const auto deadline = Clock::now() + SecondPingLimit;
        while (Clock::now() < deadline)
            if (pumpUntil([&](xcb_generic_event_t* event) {
                    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                        return false;
                    const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    return notify->window == owner_ && notify->atom == extents &&
                           notify->state == XCB_PROPERTY_NEW_VALUE;
                }))
                return;
        fail("the window manager does not answer");
    }

    bool exists(xcb_window_t window)
    {
        auto* attributes =
            xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, window), nullptr);
        std::free(attributes);
        return attributes != nullptr;
    }

    // Owns the clipboard and the selection with `text`, or gives both up:
    // an empty clipboard, as after a login.
    void setClipboard(const std::string& text, bool empty)
    {
        clipboard_ = text;
        for (const char* name : {"CLIPBOARD", "PRIMARY"})
            xcb_set_selection_owner(x_, empty ? xcb_window_t{XCB_WINDOW_NONE} : owner_, atom(name),
                                    XCB_CURRENT_TIME);
        xcb_flush(x_);
    }

    // Handles what came in (clipboard requests among it) for a while.
    void pump(std::chrono::milliseconds duration)
    {
        const auto until = Clock::now() + duration;
        while (Clock::now() < until)
            pumpUntil([](xcb_generic_event_t*) { return false; }, until);
    }

private:
    template <typename Wanted>
    bool pumpUntil(Wanted wanted,
                   Clock::time_point until = Clock::now() + std::chrono::milliseconds(50))
    {
        pollfd connection{xcb_get_file_descriptor(x_), POLLIN, 0};
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const bool found = wanted(event);
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
                std::free(event);
                if (found)
                    return true;
            }
            if (xcb_connection_has_error(x_))
                fail("lost the X server");
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return false;
            poll(&connection, 1, static_cast<int>(left.count()));
        }
    }

    void answer(const xcb_selection_request_event_t* request)
    {
        xcb_atom_t property = request->property;
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        if (request->target == atom("TARGETS")) {
            const xcb_atom_t targets[] = {atom("TARGETS"), utf8, XCB_ATOM_STRING};
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, 3, targets);
        } else if (request->target == utf8 || request->target == XCB_ATOM_STRING) {
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                request->target, 8, static_cast<uint32_t>(clipboard_.size()),
                                clipboard_.data());
        } else {
            property = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        xcb_send_event(x_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(x_);
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        auto* reply = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, property, type, 0, 1024), nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::string title(xcb_window_t window)
    {
        return totalres::x11::text(x_, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    }

    void fake(uint8_t type, uint8_t detail, int x, int y)
    {
        xcb_test_fake_input(x_, type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root_ : xcb_window_t{XCB_WINDOW_NONE},
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(x_);
    }

    xcb_connection_t* x_;
    xcb_window_t root_;
    xcb_window_t owner_;
    std::string clipboard_;
    std::map<std::string, xcb_atom_t> atoms_;
    uint32_t pings_ = 0;
    std::optional<totalres::x11::Keyboard> keyboard_;
};

// What a person does, one line of the log each. Window-relative positions are
// in thousandths of the window's width and height, so a replay finds the same
// place whatever the window's size.
struct Event {
    std::string kind;   // click, double, middle, key, type, clipboard, empty-clipboard, close
    std::string window; // the title of the window it goes to; empty for none
    int x = 0, y = 0;   // thousandths
    std::string text;   // the key combination, the typed or the copied text
};

std::string describe(const Event& e)
{
    std::ostringstream line;
    line << e.kind << '\t' << e.window << '\t' << e.x << '\t' << e.y << '\t' << e.text;
    return line.str();
}

Event parse(const std::string& line)
{
    Event e;
    std::istringstream in(line);
    std::string x, y;
    std::getline(in, e.kind, '\t');
    std::getline(in, e.window, '\t');
    std::getline(in, x, '\t');
    std::getline(in, y, '\t');
    std::getline(in, e.text);
    e.x = std::atoi(x.c_str());
    e.y = std::atoi(y.c_str());
    return e;
}

const std::vector<std::pair<std::string, std::vector<xcb_keysym_t>>> KeyTable = {
    {"Tab", {XK_Tab}},
    {"Shift+Tab", {XK_Shift_L, XK_Tab}},
    {"Space", {XK_space}},
    {"Return", {XK_Return}},
    {"Escape", {XK_Escape}},
    {"Up", {XK_Up}},
    {"Down", {XK_Down}},
    {"Left", {XK_Left}},
    {"Right", {XK_Right}},
    {"Alt+A", {XK_Alt_L, XK_a}},
    {"Ctrl+A", {XK_Control_L, XK_a}},
    {"Ctrl+C", {XK_Control_L, XK_c}},
    {"Ctrl+V", {XK_Control_L, XK_v}},
    {"Ctrl+X", {XK_Control_L, XK_x}},
    {"Ctrl+Z", {XK_Control_L, XK_z}},
    {"Shift+Insert", {XK_Shift_L, XK_Insert}},
    {"Delete", {XK_Delete}},
};

const std::vector<std::string> Typed = {
    "100", "220", "0",    "-5",    "4.7", "1e3", "2.2k", "1 000",
    "abc", ",5",  "&H10", "1e999", "-0",  "+7",  ".5",   "9999999999999999999999"};

// The event table: how often a person does each thing, out of the total.
const std::vector<std::pair<std::string, int>> EventTable = {
    {"click", 60}, {"double", 12},   {"middle", 12},         {"key", 68},
    {"type", 28},  {"clipboard", 6}, {"empty-clipboard", 6}, {"close", 1},
};

class Storm {
    static constexpr std::size_t WindowDraws = 840; // divisible by every count of windows up to 8

public:
    explicit Storm(unsigned seed) : random_(seed) {}

    // The same seed draws the same events whatever the program shows: the
    // window is drawn as a number and only then taken from those it has.
    Event next(const std::vector<Window>& windows)
    {
        Event e;
        e.kind = pick();
        const std::size_t window = below(WindowDraws);
        if (e.kind != "clipboard" && e.kind != "empty-clipboard" && !windows.empty())
            e.window = windows[window % windows.size()].title;
        e.x = static_cast<int>(below(1000));
        e.y = static_cast<int>(below(1000));
        if (e.kind == "key")
            e.text = KeyTable[below(KeyTable.size())].first;
        else if (e.kind == "type" || e.kind == "clipboard")
            e.text = text();
        return e;
    }

private:
    std::size_t below(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string pick()
    {
        int total = 0;
        for (const auto& [kind, weight] : EventTable)
            total += weight;
        int roll = static_cast<int>(below(static_cast<std::size_t>(total)));
        for (const auto& [kind, weight] : EventTable)
            if ((roll -= weight) < 0)
                return kind;
        return EventTable.front().first;
    }

    // Numbers, junk and long runs.
    std::string text()
    {
        switch (below(4)) {
        case 0:
            return std::string(1 + below(300), "9 ,x"[below(4)]);
        case 1: {
            std::string junk;
            for (std::size_t n = 1 + below(12); n > 0; --n)
                junk += static_cast<char>(' ' + below(95));
            return junk;
        }
        default:
            return Typed[below(Typed.size())];
        }
    }

    std::mt19937 random_;
};

class Program {
public:
    Program(std::string path, std::string errors)
        : path_(std::move(path)), errors_(std::move(errors))
    {
    }

    void start()
    {
        pid_ = fork();
        if (pid_ < 0)
            fail("fork");
        if (pid_ == 0) {
            const int log = open(errors_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0)
                dup2(log, STDERR_FILENO);
            execl(path_.c_str(), path_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ++starts_;
        running_ = true;
    }

    // Whether the program is gone; fails on any end it does not allow.
    bool ended()
    {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        if (WIFSIGNALED(status))
            fail("the program died of signal " + std::to_string(WTERMSIG(status)) + " (" +
                 strsignal(WTERMSIG(status)) + ")");
        if (WEXITSTATUS(status) != 0)
            fail("the program ended with status " + std::to_string(WEXITSTATUS(status)));
        running_ = false;
        return true;
    }

    void stop()
    {
        if (pid_ <= 0 || !running_)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid() const { return pid_; }
    int starts() const { return starts_; }

private:
    std::string path_;
    std::string errors_;
    pid_t pid_ = -1;
    bool running_ = false;
    int starts_ = 0;
};

bool sanitizerReport(const std::string& errors)
{
    std::ifstream in(errors);
    std::string line;
    while (std::getline(in, line))
        if (line.find("Sanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            return true;
    return false;
}

const Window* find(const std::vector<Window>& windows, const std::string& title)
{
    for (const Window& w : windows)
        if (w.title == title)
            return &w;
    return nullptr;
}

void send(Display& display, const Event& e, const std::vector<Window>& windows)
{
    if (e.kind == "clipboard" || e.kind == "empty-clipboard") {
        display.setClipboard(e.text, e.kind == "empty-clipboard");
        return;
    }
    const Window* window = find(windows, e.window);
    if (!window)
        return;
    const int x = window->x + window->width * e.x / 1000;
    const int y = window->y + window->height * e.y / 1000;
    if (e.kind == "click" || e.kind == "double" || e.kind == "middle") {
        display.move(x, y);
        const int button = e.kind == "middle" ? 2 : 1;
        for (int n = e.kind == "double" ? 2 : 1; n > 0; --n) {
            display.button(button, true);
            display.button(button, false);
        }
    } else if (e.kind == "key") {
        for (const auto& [name, combination] : KeyTable)
            if (name == e.text)
                display.keys(combination);
    } else if (e.kind == "type") {
        for (unsigned char c : e.text)
            display.keys({static_cast<xcb_keysym_t>(c)});
    } else if (e.kind == "close") {
        display.close(window->id);
    }
}

// The program's windows once it has shown the first, within a limit far
// beyond what a busy machine takes; none if it ends or never shows one.
std::vector<Window> firstWindows(Display& display, Program& program)
{
    std::vector<Window> windows;
    for (int i = 0; i < 1200 && windows.empty() && !program.ended(); ++i) {
        display.pump(std::chrono::milliseconds(50));
        windows = display.windowsOf(program.pid());
    }
    return windows;
}

// Waits until the program has taken in the last event and its windows stand
// still, so that the next event meets the same windows in a replay as in the
// run it came from. Every window must answer its pings; one that misses the
// first limit is asked again with a longer one before the program counts as
// hung, since a busy machine answers late.
void settle(Display& display, const Program& program, std::ostream& log)
{
    std::vector<xcb_window_t> before;
    for (int round = 0; round < 50; ++round) {
        std::vector<xcb_window_t> now;
        for (const Window& w : display.windowsOf(program.pid())) {
            if (!display.answersPing(w.id, PingLimit)) {
                log << "# '" << w.title << "' missed a ping for " << PingLimit.count()
                    << " s; asked again\n";
                const auto asked = Clock::now();
                if (!display.answersPing(w.id, SecondPingLimit))
                    fail("'" + w.title + "' answered no ping in " +
                         std::to_string((PingLimit + SecondPingLimit).count()) +
                         " s: the program hangs");
                log << "# it answered after "
                    << std::chrono::duration<double>(Clock::now() - asked).count() << " s more\n";
            }
            now.push_back(w.id);
        }
        display.syncWithWindowManager();
        if (round > 0 && now == before)
            return;
        before = now;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s PROGRAM SEED SECONDS LOG [REPLAY-LOG]\n", argv[0]);
        return 2;
    }
    const std::string errors = std::string(argv[4]) + ".stderr";
    std::ofstream log(argv[4]);
    std::vector<Event> replay;
    if (argc == 6) {
        std::ifstream in(argv[5]);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                replay.push_back(parse(line));
    }
    std::remove(errors.c_str());

    Display display;
    Storm storm(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    Program program(argv[1], errors);
    const auto end = Clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    long events = 0;
    std::size_t replayed = 0;
    const auto started = Clock::now();
    std::signal(SIGPIPE, SIG_IGN);

    program.start();
    std::vector<Window> windows = firstWindows(display, program);
    if (windows.empty())
        fail("the program showed no window");

    while (Clock::now() < end && (replay.empty() || replayed < replay.size())) {
        if (program.ended()) {
            if (sanitizerReport(errors))
                fail("a sanitizer reported an error (see " + errors + ")");
            bool gone = false;
            for (int i = 0; i < 200 && !gone; ++i) {
                display.pump(std::chrono::milliseconds(50));
                gone = display.windowsOf(program.pid()).empty();
            }
            if (!gone)
                fail("a window of the program is still on the screen after it ended");
            log << "# the program ended as it allows; started again\n";
            program.start();
            windows = firstWindows(display, program);
            if (windows.empty())
                fail("the program showed no window after a new start");
            continue;
        }
        windows = display.windowsOf(program.pid());
        const Event e = replay.empty() ? storm.next(windows) : replay[replayed++];
        log << describe(e) << '\n' << std::flush;
        send(display, e, windows);
        ++events;
        display.pump(std::chrono::milliseconds(e.kind == "type" ? 30 : 8));
        settle(display, program, log);
    }
    if (program.ended())
        log << "# the program ended as it allows\n";
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    program.stop();
    if (sanitizerReport(errors))
        fail("a sanitizer reported an error (see " + errors + ")");
    std::printf("monkey: %ld events in %.0f s (%.0f a second), %d program starts, no fault\n",
                events, seconds, static_cast<double>(events) / seconds, program.starts());
    return 0;
}
