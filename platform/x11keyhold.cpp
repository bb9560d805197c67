// SPDX-License-Identifier: MIT
#include "platform/x11keyhold.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace totalres {

namespace {

// Marks a key this program sends back to itself through the X server.
constexpr std::uint8_t SentBack = 0x5a;
constexpr std::uint8_t SentEventFlag = 0x80;

} // namespace

std::unique_ptr<X11KeyHold> X11KeyHold::onQtsDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11KeyHold>(x11->connection());
}

// A window of no size that neither Qt nor the window manager knows
// (override-redirect), with nothing to draw (input only), on Qt's own
// connection, so that what the X server sends to it reaches the filter. It
// asks for the keys typed while it has the keyboard; the keys sent back come
// to it as to the client that made it, whatever it asks for.
X11KeyHold::X11KeyHold(xcb_connection_t* connection) : connection_(connection)
{
    keyboardWindow_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, keyboardWindow_,
                      xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, -1, -1, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyHold::~X11KeyHold()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(connection_, keyboardWindow_);
    xcb_flush(connection_);
}

void X11KeyHold::hold()
{
    holding_ = true;
}

void X11KeyHold::release(QWindow* window)
{
    holding_ = false;
    sendTo_ = window;
    if (held_.empty() && typedMeanwhile_.empty())
        return;
    // Keys still on their way back were typed before those held here.
    if (underway_ > 0)
        lettingUnderwayIn_ = true;
    else
        sendHeldBack();
}

void X11KeyHold::keepKeyboardIn(QWindow* window, KeyboardStay stay)
{
    if (!window || !window->isVisible() || !window->handle())
        return;
    auto id = static_cast<xcb_window_t>(window->winId());
    // A window that is not up yet cannot have the keyboard: it waits in
    // ours until the window manager gives it to the window as it comes up.
    if (stay == KeyboardStay::UntilTheNextBox || !viewable(id)) {
        // Mapped, so that it can have the keyboard; being of no size and
        // unknown to the window manager, it shows nothing, and no window of
        // the program gains the focus, so none is announced.
        xcb_map_window(connection_, keyboardWindow_);
        id = keyboardWindow_;
    }
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

bool X11KeyHold::viewable(std::uint32_t window) const
{
    auto* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool up = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes); // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'd
    return up;
}

// Qt follows the keyboard by the X server's focus events, and may miss one
// when the focus reaches a window while a box blocks it: it then takes a box
// that has gone for the window with the keyboard, and every key after it is
// lost. Where the X server has given `window` the keyboard and Qt does not
// know, Qt is told so as the X server would have told it.
void X11KeyHold::catchUpWithTheFocus(QWindow* window)
{
    if (!window || !window->handle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const xcb_window_t focused = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    free(focus); // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'd
    // A desktop that gives the box no keyboard of its own leaves it with the
    // window that kept it meanwhile; so does Qt, which still takes the window
    // for the one with the keyboard where it has not yet heard otherwise.
    if (focused == keyboardWindow_) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        return;
    }
    if (focused != id || QGuiApplication::focusWindow() == window)
        return;
    XKeyEvent bytes{};
    auto* focusIn = reinterpret_cast<xcb_focus_in_event_t*>(bytes.data());
    focusIn->response_type = XCB_FOCUS_IN;
    focusIn->detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusIn->event = id;
    focusIn->mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(connection_, 0, id, XCB_EVENT_MASK_FOCUS_CHANGE, bytes.data());
    xcb_flush(connection_);
}

// Back through the X server, so that Qt reads them as it reads any key, in
// the order they came.
void X11KeyHold::sendHeldBack()
{
    for (const XKeyEvent& key : held_)
        sendBack(key);
    held_.clear();
    xcb_flush(connection_);
}

// To the window of our own, which the X server cannot have lost, to the
// client that made it whatever the key's kind: the key always comes back.
void X11KeyHold::sendBack(const XKeyEvent& key)
{
    XKeyEvent copy = key;
    auto* event = reinterpret_cast<xcb_key_press_event_t*>(copy.data());
    event->response_type &= ~SentEventFlag;
    event->event = keyboardWindow_;
    event->pad0 = SentBack;
    xcb_send_event(connection_, 0, keyboardWindow_, XCB_EVENT_MASK_NO_EVENT, copy.data());
    ++underway_;
}

// Qt takes a key only at a window of its own: one at our window goes on to
// the window with the keyboard in Qt, or else to the one the keys were last
// released to. Where there is neither, Qt could not take it: false.
bool X11KeyHold::passOn(void* message) const
{
    auto* event = static_cast<xcb_key_press_event_t*>(message);
    if (event->event != keyboardWindow_)
        return true;
    QWindow* window =
        QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : sendTo_.data();
    if (!window || !window->handle())
        return false;
    event->event = static_cast<xcb_window_t>(window->winId());
    return true;
}

bool X11KeyHold::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_key_press_event_t*>(message);
    const std::uint8_t type = event->response_type & ~SentEventFlag;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const bool cameBack = (event->response_type & SentEventFlag) && event->pad0 == SentBack &&
                          event->event == keyboardWindow_;
    const bool waiting = holding_ || lettingUnderwayIn_;
    XKeyEvent key{};
    std::copy_n(static_cast<const char*>(message), key.size(), key.begin());
    if (!cameBack) {
        if (underway_ == 0 && !waiting)
            return !passOn(message);
        // Typed after every key on its way back.
        if (underway_ > 0 && waiting) {
            typedMeanwhile_.push_back(key);
        } else if (waiting) {
            held_.push_back(key);
        } else {
            sendBack(key);
            xcb_flush(connection_);
        }
        return true;
    }
    underway_ = std::max(0, underway_ - 1);
    if (waiting)
        held_.push_back(key);
    if (underway_ == 0) {
        held_.insert(held_.end(), typedMeanwhile_.begin(), typedMeanwhile_.end());
        typedMeanwhile_.clear();
        if (lettingUnderwayIn_) {
            lettingUnderwayIn_ = false;
            if (!holding_)
                sendHeldBack();
        }
    }
    return waiting || !passOn(message);
}

} // namespace totalres
