// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <deque>
#include <memory>

class QWidget;
class QWindow;

namespace totalres {

// Keys in the order they were typed, whatever comes and goes between them.
// From the moment a box is asked for or answered until the next box (or the
// main window, once the entry is over) is up and active, Qt would hand keys
// to a box that has been answered, drop them at a window that the next box
// blocks, or try their shortcuts on a window that is not yet active, and
// they would be lost; held here, they go in order to whatever comes next.
// On X11 keys are held as they come from the X server, before Qt decides
// where they go; those Qt had already taken in are held as Qt's key events.
// A button's mnemonic clicks it at once, not a moment later, so the keys
// after it cannot overtake it.
class TypeAhead : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    TypeAhead();
    ~TypeAhead() override;

    // From now on keys are held.
    void hold();
    // Before a box blocks the window under it: the keys Qt has read but not
    // yet handed on are taken in while that window still takes them.
    void takeInKeysAlreadyRead();
    // Gives the keyboard to `window` before the box that has it goes: the
    // desktop would otherwise leave it with no window for a moment, and keys
    // typed then would be lost. Where another box follows at once,
    // Stay::UntilTheNextBox keeps it instead in a window of the program's
    // that nothing shows or announces, until that box takes it.
    enum class Stay { ForGood, UntilTheNextBox };
    void keepKeyboardIn(QWidget* window, Stay stay);
    // Hands the held keys to `window`, once it is active, one by one and
    // shortcuts first, as from the platform, and stops holding, until one of
    // them answers a box and so calls hold() again.
    void release(QWidget* window);

signals:
    // The keys go to `window` from now on.
    void reached(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    using XKeyEvent = std::array<char, 32>;

    void catchUpWithTheXFocus(QWindow* window) const;
    void handOver();
    void sendHeldBack();
    void sendBack(const XKeyEvent& key, QWindow* window);

    std::deque<std::unique_ptr<QKeyEvent>> held_;
    std::deque<XKeyEvent> heldFromX_;
    // Keys typed while others were on their way back, held behind them.
    std::deque<XKeyEvent> typedMeanwhile_;
    // Keys sent back through the X server that have not come back yet: the
    // keys after them wait behind them.
    int underway_ = 0;
    // Held keys wait for those still on their way back to join them.
    bool lettingUnderwayIn_ = false;
    QPointer<QWindow> sendTo_;
    bool holding_ = false;
    bool takingIn_ = false;
    // The X window that keeps the keyboard until the next box takes it.
    std::uint32_t keyboardParkedIn_ = 0;
    QPointer<QWidget> target_;
    // A window that the desktop never makes active still gets its keys.
    QTimer activationWait_;
};

} // namespace totalres
