// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

class QWidget;

namespace totalres {

// Keys in the order they were typed, whatever window comes and goes between
// them. From the moment a box is asked for or answered until the window
// that comes next is up and active, a key would reach a box already
// answered, or the window under the next box, or no window at all; held
// here, the keys go in order to the window that comes next, once the
// desktop has made it active, and that window's shortcuts are tried for
// them as they arrive. So the windows change only once the next one is
// active: the one before is put away then, by the `arrived` of deliverTo().
// Meanwhile a window may be blocked, as a modal box would block it: it
// takes no mouse, close or drop, and its keys go to the window they belong
// to. One application event filter does all of it, with Qt's public API.
class TypeAhead : public QObject {
    Q_OBJECT

public:
    TypeAhead();
    // `repeatsMadeHere`: whether the platform repeats held keys itself, on
    // the program's side, as QtWayland does: then a repeat among the held
    // keys is judged by the release that follows it.
    explicit TypeAhead(bool repeatsMadeHere);
    ~TypeAhead() override;

    // Keys are held from now on.
    void hold();
    // The held keys, and all after them, go to `window` once it is active;
    // `arrived` runs just before they do. Call it once the window's event
    // loop runs, as a key may end that loop.
    void deliverTo(QWidget* window, std::function<void()> arrived = {});
    // `window` takes no user input until unblock(); the keys that reach it
    // go to the window deliverTo() named.
    void block(QWidget* window);
    void unblock();

    // The longest a press and its release can lie apart and still be one
    // keystroke, for the held keys: a repeat stamped within it is no repeat
    // the user held the key for. Qt's public API does not give the
    // desktop's own repeat delay; a field of numbers needs no finer bound.
    static constexpr unsigned long RepeatDelayMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handOver();
    void dropFalseRepeats();
    bool isHeldFalseRepeat(std::size_t index) const;

    // Whether the platform repeats held keys on the program's side.
    const bool repeatsMadeHere_;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    // When each key was last pressed, of those that were not held.
    std::unordered_map<int, unsigned long> pressedAt_;
    bool holding_ = false;
    QPointer<QWidget> target_;
    std::function<void()> arrived_;
    QPointer<QWidget> blocked_;
    // A window that the desktop never makes active still gets its keys.
    QTimer activationWait_;
};

} // namespace totalres
