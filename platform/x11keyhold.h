// SPDX-License-Identifier: MIT
#pragma once

#include "platform/platformkeyhold.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWindow>

#include <array>
#include <cstdint>
#include <deque>

struct xcb_connection_t;

namespace totalres {

// Keys typed ahead on X11. Qt's xcb plugin hands a key to whichever window
// Qt believes has the keyboard when Qt reads it: a box that has been
// answered, a window that the next box blocks. So keys are held here as the
// X server sends them, before Qt reads them (a native event filter), and
// sent back through the X server when they are released, so that Qt reads
// them in the order they were typed, with any typed meanwhile behind them.
//
// Every key sent back goes to a window of this class's own, which lives as
// long as it does: the X server always delivers it, so the count of keys on
// their way back always comes down to zero. (Sent to a window of Qt's, a key
// is lost where that window is destroyed before the X server takes the
// request, and every key after it would wait for it for good.) The filter
// then hands it to the window Qt gives the keyboard.
//
// The same window keeps the keyboard between a message and the question
// that comes back after it, and takes the keys typed meanwhile itself: the X
// server hands a key only to a client that asked for keys at the window with
// the keyboard, and to none where none did.
class X11KeyHold final : public PlatformKeyHold, public QAbstractNativeEventFilter {
public:
    // Null where Qt does not speak to an X server.
    static std::unique_ptr<X11KeyHold> onQtsDisplay();

    explicit X11KeyHold(xcb_connection_t* connection);
    ~X11KeyHold() override;

    void hold() override;
    void release(QWindow* window) override;
    void keepKeyboardIn(QWindow* window, KeyboardStay stay) override;
    void catchUpWithTheFocus(QWindow* window) override;

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    using XKeyEvent = std::array<char, 32>;

    bool viewable(std::uint32_t window) const;
    void sendHeldBack();
    void sendBack(const XKeyEvent& key);
    bool passOn(void* message) const;

    xcb_connection_t* connection_;
    std::uint32_t keyboardWindow_ = 0;
    bool holding_ = false;
    std::deque<XKeyEvent> held_;
    // Keys typed while others were on their way back, held behind them.
    std::deque<XKeyEvent> typedMeanwhile_;
    // Keys sent back through the X server that have not come back yet: the
    // keys after them wait behind them.
    int underway_ = 0;
    // Held keys wait for those still on their way back to join them.
    bool lettingUnderwayIn_ = false;
    // The window the keys were last released to.
    QPointer<QWindow> sendTo_;
};

} // namespace totalres
