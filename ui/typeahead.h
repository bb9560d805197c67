// SPDX-License-Identifier: MIT
#pragma once

#include "platform/platformkeyhold.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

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
// Where the window system needs it (X11), keys are held as they come from
// it, before Qt decides where they go (PlatformKeyHold); those Qt had
// already taken in are held here as Qt's key events. A button's mnemonic
// clicks it at once, not a moment later, so the keys after it cannot
// overtake it.
class TypeAhead : public QObject {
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
    using Stay = KeyboardStay;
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

private:
    void handOver();

    // Null where Qt's key events are all there is.
    std::unique_ptr<PlatformKeyHold> platform_;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    bool holding_ = false;
    bool takingIn_ = false;
    QPointer<QWidget> target_;
    // A window that the desktop never makes active still gets its keys.
    QTimer activationWait_;
};

} // namespace totalres
