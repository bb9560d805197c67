// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

// Qt's own way to try a key's shortcuts as a key from the platform does:
// exported by Qt GUI, and declared by Qt Test, whose key clicks use it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace totalres {

namespace {

constexpr int ActivationWaitMs = 3000;
// Marks a key this program sends back to itself through the X server.
constexpr std::uint8_t SentBack = 0x5a;
constexpr std::uint8_t SentEventFlag = 0x80;

// A shortcut event for a button, not shared with another: its mnemonic.
QAbstractButton* mnemonicTarget(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return nullptr;
    return button->isEnabled() && button->isVisible() ? button : nullptr;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

xcb_connection_t* xConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

TypeAhead::TypeAhead()
{
    activationWait_.setSingleShot(true);
    activationWait_.setInterval(ActivationWaitMs);
    connect(&activationWait_, &QTimer::timeout, this, &TypeAhead::handOver);
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        if (xConnection())
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

TypeAhead::~TypeAhead()
{
    if (xcb_connection_t* connection = xConnection(); connection && keyboardParkedIn_ != 0) {
        xcb_destroy_window(connection, keyboardParkedIn_);
        xcb_flush(connection);
    }
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void TypeAhead::hold()
{
    holding_ = true;
    activationWait_.stop();
    target_.clear();
}

void TypeAhead::takeInKeysAlreadyRead()
{
    // Whatever else comes meanwhile is handled as ever, but for input to a
    // window: the box about to open would block it, so it goes nowhere.
    takingIn_ = true;
    QCoreApplication::processEvents();
    takingIn_ = false;
}

void TypeAhead::keepKeyboardIn(QWidget* window, Stay stay)
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window || !window->isVisible() || !window->windowHandle())
        return;
    auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    if (stay == Stay::UntilTheNextBox) {
        // A window of no size that neither Qt nor the window manager knows
        // takes the keys meanwhile: no window of the program gains the focus
        // and none is announced.
        if (keyboardParkedIn_ == 0) {
            keyboardParkedIn_ = xcb_generate_id(connection);
            const std::uint32_t unmanaged = 1;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, keyboardParkedIn_,
                              xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, -1,
                              -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_OVERRIDE_REDIRECT, &unmanaged);
            xcb_map_window(connection, keyboardParkedIn_);
        }
        id = keyboardParkedIn_;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void TypeAhead::release(QWidget* window)
{
    if (window && window->isVisible())
        catchUpWithTheXFocus(window->windowHandle());
    target_ = window;
    if (window && window->isVisible() && !window->isActiveWindow()) {
        activationWait_.start();
        return;
    }
    handOver();
}

// Qt follows the keyboard by the X server's focus events, and may miss one
// when the focus reaches a window while a box blocks it: it then takes a box
// that has gone for the window with the keyboard, and every key after it is
// lost. Where the X server has given `window` the keyboard and Qt does not
// know, Qt is told so as the X server would have told it.
void TypeAhead::catchUpWithTheXFocus(QWindow* window) const
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window || QGuiApplication::focusWindow() == window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focused = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    free(focus); // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'd
    // A desktop that gives the box no keyboard of its own leaves it with the
    // window that kept it meanwhile.
    if (focused != XCB_WINDOW_NONE && focused == keyboardParkedIn_) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(connection);
        return;
    }
    if (focused != id)
        return;
    XKeyEvent bytes{};
    auto* focusIn = reinterpret_cast<xcb_focus_in_event_t*>(bytes.data());
    focusIn->response_type = XCB_FOCUS_IN;
    focusIn->detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusIn->event = id;
    focusIn->mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_FOCUS_CHANGE, bytes.data());
    xcb_flush(connection);
}

void TypeAhead::handOver()
{
    activationWait_.stop();
    const QPointer<QWidget> target = target_;
    target_.clear();
    holding_ = false;
    if (target)
        emit reached(target);
    // Those Qt had taken in came before those held at the X server.
    while (!holding_ && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        if (!target || !target->windowHandle())
            continue;
        QWindow* window = target->windowHandle();
        if (key->type() == QEvent::KeyPress &&
            qt_sendShortcutOverrideEvent(window, key->timestamp(), key->key(), key->modifiers(),
                                         key->text(), key->isAutoRepeat(), key->count()))
            continue;
        QCoreApplication::sendEvent(window, key.get());
    }
    if (holding_ || (heldFromX_.empty() && typedMeanwhile_.empty()))
        return;
    sendTo_ = target ? target->windowHandle() : nullptr;
    // Keys still on their way back were typed before those held here.
    if (underway_ > 0)
        lettingUnderwayIn_ = true;
    else
        sendHeldBack();
}

// Back through the X server to the window that now has the keyboard, so that
// Qt reads them as it reads any key, in the order they came.
void TypeAhead::sendHeldBack()
{
    for (const XKeyEvent& key : heldFromX_)
        sendBack(key, sendTo_);
    heldFromX_.clear();
    xcb_flush(xConnection());
}

void TypeAhead::sendBack(const XKeyEvent& key, QWindow* window)
{
    xcb_connection_t* connection = xConnection();
    // Qt hands a key to the window with the keyboard, if one has it.
    QWindow* active = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : window;
    if (!connection || !active)
        return;
    XKeyEvent copy = key;
    auto* event = reinterpret_cast<xcb_key_press_event_t*>(copy.data());
    event->response_type &= ~SentEventFlag;
    event->event = static_cast<xcb_window_t>(active->winId());
    event->pad0 = SentBack;
    const std::uint32_t mask = (event->response_type == XCB_KEY_PRESS) ? XCB_EVENT_MASK_KEY_PRESS
                                                                       : XCB_EVENT_MASK_KEY_RELEASE;
    xcb_send_event(connection, 0, event->event, mask, copy.data());
    ++underway_;
}

bool TypeAhead::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_key_press_event_t*>(message);
    const std::uint8_t type = event->response_type & ~SentEventFlag;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const bool cameBack = (event->response_type & SentEventFlag) && event->pad0 == SentBack;
    const bool waiting = holding_ || lettingUnderwayIn_;
    XKeyEvent key{};
    std::copy_n(static_cast<const char*>(message), key.size(), key.begin());
    if (!cameBack) {
        if (underway_ == 0 && !waiting)
            return false;
        // Typed after every key on its way back.
        if (underway_ > 0 && waiting) {
            typedMeanwhile_.push_back(key);
        } else if (waiting) {
            heldFromX_.push_back(key);
        } else {
            sendBack(key, nullptr);
            xcb_flush(xConnection());
        }
        return true;
    }
    underway_ = std::max(0, underway_ - 1);
    if (waiting)
        heldFromX_.push_back(key);
    if (underway_ == 0) {
        heldFromX_.insert(heldFromX_.end(), typedMeanwhile_.begin(), typedMeanwhile_.end());
        typedMeanwhile_.clear();
        if (lettingUnderwayIn_) {
            lettingUnderwayIn_ = false;
            if (!holding_)
                sendHeldBack();
        }
    }
    return waiting;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (QAbstractButton* button = mnemonicTarget(watched, event)) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    if (event->type() == QEvent::WindowActivate && target_ && watched == target_) {
        handOver();
        return false;
    }
    // Keys come from the platform to a window before its widgets see them.
    if (!watched->isWindowType())
        return false;
    if (takingIn_ && isUserInput(event->type()))
        return true;
    if (!holding_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as overridden, so Qt tries no shortcut now and sends the key
        // itself, which waits; its shortcuts are tried as it is handed over.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        held_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
        return true;
    default:
        return false;
    }
}

} // namespace totalres
