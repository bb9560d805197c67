// SPDX-License-Identifier: MIT
// The type-ahead on a real X server: keys come as a keyboard gives them,
// through the server's test extension on a connection of the test's own, and
// the program's windows and the type-ahead's own window are the ones the
// program makes. No window manager runs, so the keyboard goes only where the
// program or the test sends it.
#include "tests/x11tools/xclient.h"
#include "ui/typeahead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <optional>

using namespace totalres;

namespace {

// Far more than a busy machine takes, so that only a fault ends a wait.
constexpr int Patience = 30000;

// Waits until `done` holds, within the patience; what the test then compares
// says what went wrong where it never does.
template <typename Done> void waitUntil(Done done)
{
    [[maybe_unused]] const bool met = QTest::qWaitFor(done, Patience);
}

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t idOf(QWidget& window)
{
    return static_cast<xcb_window_t>(window.windowHandle()->winId());
}

// Where the X server has the keyboard, once it has taken every request Qt
// made before.
xcb_window_t inputFocus()
{
    xcb_connection_t* x = qtConnection();
    auto* reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return focus;
}

// A keyboard and a hand of the test's own: keys through the test extension,
// and a mark sent after them to a window of the program. The X server hands
// the program what it makes of a request in the order of the requests, so
// once the program has the mark it has read every key typed before it.
class Keyboard final : public QAbstractNativeEventFilter {
public:
    Keyboard() : x_(xcb_connect(nullptr, nullptr)), keys_(x_)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Keyboard() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_disconnect(x_);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool works() const { return !xcb_connection_has_error(x_) && !keys_.empty(); }

    // Presses and lets go of the key of each letter, one after the other.
    void type(const char* letters)
    {
        for (const char* letter = letters; *letter; ++letter) {
            const xcb_keycode_t code = keys_.key(static_cast<xcb_keysym_t>(*letter)).first;
            xcb_test_fake_input(x_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                0);
            xcb_test_fake_input(x_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                                0);
        }
        xcb_flush(x_);
    }

    // Returns once the program has read all that was typed before.
    bool programHasRead(QWidget& window)
    {
        xcb_client_message_event_t mark{};
        mark.response_type = XCB_CLIENT_MESSAGE;
        mark.format = 32;
        mark.window = idOf(window);
        mark.type = XCB_ATOM_NONE;
        mark.data.data32[0] = ++marks_;
        xcb_send_event(x_, 0, mark.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&mark));
        xcb_flush(x_);
        return QTest::qWaitFor([this] { return markSeen_ == marks_; }, Patience);
    }

    // Destroys a window of the program behind the program's back, and
    // returns once the X server has.
    void destroy(QWidget& window)
    {
        xcb_destroy_window(x_, idOf(window));
        sync();
    }

    // Takes a window of the program off the screen behind the program's
    // back, as a window not yet up: Qt still takes it for shown.
    void unmap(QWidget& window)
    {
        xcb_unmap_window(x_, idOf(window));
        sync();
    }

    // Puts it up again, as the window manager would.
    void map(QWidget& window)
    {
        xcb_map_window(x_, idOf(window));
        sync();
    }

    // Moves the pointer to the screen's far corner, off the program's
    // windows: a keyboard left with the screen as a whole goes nowhere then.
    void movePointerAway()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        xcb_warp_pointer(x_, XCB_WINDOW_NONE, screen->root, 0, 0, 0, 0,
                         static_cast<int16_t>(screen->width_in_pixels - 1),
                         static_cast<int16_t>(screen->height_in_pixels - 1));
        sync();
    }

protected:
    void sync() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_client_message_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || event->type != XCB_ATOM_NONE)
            return false;
        markSeen_ = event->data.data32[0];
        return true;
    }

private:
    xcb_connection_t* x_;
    totalres::x11::Keyboard keys_;
    std::uint32_t marks_ = 0;
    std::uint32_t markSeen_ = 0;
};

// A window that takes what is typed into it, shown and with the keyboard.
bool showWithTheKeyboard(QLineEdit& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    window.setFocus();
    return QTest::qWaitForWindowActive(&window, Patience);
}

} // namespace

class TypeAheadX11Test : public QObject {
    Q_OBJECT

    std::optional<Keyboard> keyboard;

private slots:
    void initTestCase()
    {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "not on an X server");
        keyboard.emplace();
        QVERIFY2(keyboard->works(), "no test extension or no keyboard map");
    }

    void keys_held_at_the_x_server_reach_the_window_in_their_order()
    {
        QLineEdit window;
        QVERIFY(showWithTheKeyboard(window));
        TypeAhead typeAhead;
        typeAhead.hold();
        keyboard->type("abc");
        QVERIFY(keyboard->programHasRead(window));
        QCOMPARE(window.text(), "");
        typeAhead.release(&window);
        waitUntil([&] { return window.text() == "abc"; });
        QCOMPARE(window.text(), "abc");
    }

    // Between a message and the question that comes back after it, the
    // keyboard waits in a window of the type-ahead's own: the keys typed
    // then are the type-ahead's to keep.
    void keys_typed_while_the_keyboard_waits_between_boxes_are_kept()
    {
        QLineEdit window;
        QVERIFY(showWithTheKeyboard(window));
        TypeAhead typeAhead;
        typeAhead.hold();
        typeAhead.keepKeyboardIn(&window, TypeAhead::Stay::UntilTheNextBox);
        const xcb_window_t waitingIn = inputFocus();
        QVERIFY(waitingIn != idOf(window));
        QVERIFY(waitingIn != XCB_WINDOW_NONE);
        keyboard->type("abcd");
        QVERIFY(keyboard->programHasRead(window));
        QCOMPARE(window.text(), "");
        QCOMPARE(inputFocus(), waitingIn);
        typeAhead.release(&window);
        waitUntil([&] { return window.text() == "abcd"; });
        QCOMPARE(window.text(), "abcd");
        // Once released, the keyboard is the window's again.
        QCOMPARE(inputFocus(), idOf(window));
        keyboard->type("e");
        waitUntil([&] { return window.text() == "abcde"; });
        QCOMPARE(window.text(), "abcde");
    }

    // The keyboard given to a window that is not up yet (a box the window
    // manager has yet to show) waits meanwhile, so that the window that had
    // it can go: the keys typed then are kept for the window.
    void keys_typed_while_a_window_not_yet_up_is_given_the_keyboard_are_kept()
    {
        keyboard->movePointerAway();
        QLineEdit going;
        QVERIFY(showWithTheKeyboard(going));
        QLineEdit next;
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        keyboard->unmap(next);
        TypeAhead typeAhead;
        typeAhead.hold();
        typeAhead.keepKeyboardIn(&next, TypeAhead::Stay::ForGood);
        going.hide();
        QVERIFY(inputFocus() != idOf(going));
        keyboard->type("ab");
        QVERIFY(keyboard->programHasRead(next));
        QCOMPARE(next.text(), "");
        // Up at last, it takes the keyboard and the keys as the next box does.
        keyboard->map(next);
        typeAhead.release(&next);
        waitUntil([&] { return next.text() == "ab"; });
        QCOMPARE(next.text(), "ab");
    }

    // A key held for a window whose X window is destroyed before the key is
    // sent back: the keys typed after it still reach the next window.
    void a_key_held_for_a_window_gone_meanwhile_holds_no_key_after_it()
    {
        QLineEdit gone;
        QVERIFY(showWithTheKeyboard(gone));
        TypeAhead typeAhead;
        typeAhead.hold();
        keyboard->type("x");
        QVERIFY(keyboard->programHasRead(gone));
        keyboard->destroy(gone);
        typeAhead.release(&gone);

        QLineEdit next;
        QVERIFY(showWithTheKeyboard(next));
        typeAhead.hold();
        keyboard->type("yz");
        QVERIFY(keyboard->programHasRead(next));
        typeAhead.release(&next);
        waitUntil([&] { return next.text().endsWith("yz"); });
        QVERIFY2(next.text().endsWith("yz"), qPrintable("the next window has " + next.text()));
    }
};

QTEST_MAIN(TypeAheadX11Test)
#include "typeahead_x11_test.moc"
