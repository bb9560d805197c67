// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace totalres {

namespace {

constexpr int ActivationWaitMs = 3000;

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

bool isPointerOrClose(QEvent::Type type)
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
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
}

} // namespace

// Qt's Wayland platform repeats a held key on the program's side; the X
// server repeats keys itself, while they are held, and Qt marks a press as a
// repeat there by its time alone, which keys typed fast share.
TypeAhead::TypeAhead() : TypeAhead(QGuiApplication::platformName().startsWith("wayland")) {}

TypeAhead::TypeAhead(bool repeatsMadeHere) : repeatsMadeHere_(repeatsMadeHere)
{
    activationWait_.setSingleShot(true);
    activationWait_.setInterval(ActivationWaitMs);
    connect(&activationWait_, &QTimer::timeout, this, &TypeAhead::handOver);
    QCoreApplication::instance()->installEventFilter(this);
}

TypeAhead::~TypeAhead()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void TypeAhead::hold()
{
    holding_ = true;
    activationWait_.stop();
    // Until deliverTo() names where the keys go next.
    target_.clear();
    arrived_ = nullptr;
}

void TypeAhead::deliverTo(QWidget* window, std::function<void()> arrived)
{
    holding_ = true;
    target_ = window;
    arrived_ = std::move(arrived);
    if (window && window->isVisible() && !window->isActiveWindow()) {
        activationWait_.start();
        return;
    }
    handOver();
}

void TypeAhead::block(QWidget* window)
{
    blocked_ = window;
}

void TypeAhead::unblock()
{
    blocked_.clear();
}

void TypeAhead::handOver()
{
    activationWait_.stop();
    holding_ = false;
    if (const std::function<void()> arrived = std::exchange(arrived_, nullptr))
        arrived();
    // A key sent by the program has its shortcuts tried first by Qt
    // Widgets, as one from the desktop has. A key may answer a box and so
    // hold the rest again, or open a box whose own hand-over sends them.
    dropFalseRepeats();
    while (!holding_ && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        if (QWindow* window = target_ ? target_->windowHandle() : nullptr)
            QCoreApplication::sendEvent(window, key.get());
    }
}

void TypeAhead::dropFalseRepeats()
{
    if (!repeatsMadeHere_)
        return;
    std::vector<bool> drop(held_.size());
    for (std::size_t index = 0; index < held_.size(); ++index)
        drop[index] = isHeldFalseRepeat(index);
    std::size_t index = 0;
    std::erase_if(held_, [&](const std::unique_ptr<QKeyEvent>&) { return drop[index++]; });
}

// A repeat of a key whose own release follows among the held keys, within
// the repeat delay of its press: the program was slow to read the release,
// and the desktop's repeat (QtWayland repeats on the program's side, each
// repeat stamped with the press's own time) came before it.
bool TypeAhead::isHeldFalseRepeat(std::size_t index) const
{
    const QKeyEvent& key = *held_[index];
    if (!key.isAutoRepeat())
        return false;
    // The press that began it: held too, or the last one seen before.
    const auto seen = pressedAt_.find(key.key());
    unsigned long pressed = seen != pressedAt_.end() ? seen->second : key.timestamp();
    for (std::size_t before = index; before-- > 0;) {
        const QKeyEvent& earlier = *held_[before];
        if (earlier.type() == QEvent::KeyPress && !earlier.isAutoRepeat() &&
            earlier.key() == key.key()) {
            pressed = earlier.timestamp();
            break;
        }
    }
    for (std::size_t after = index + 1; after < held_.size(); ++after) {
        const QKeyEvent& later = *held_[after];
        if (later.type() == QEvent::KeyRelease && !later.isAutoRepeat() && later.key() == key.key())
            return later.timestamp() - pressed < RepeatDelayMs;
    }
    return false;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    // A button's mnemonic clicks it at once, not a moment later as Qt's
    // animated click does, so that the keys after it cannot overtake it.
    if (QAbstractButton* button = mnemonicTarget(watched, event)) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    if (event->type() == QEvent::WindowActivate && holding_ && target_ && watched == target_) {
        // Qt gives the window's focus widget the focus only once it has told
        // the window it is active: the keys go to it after that.
        QMetaObject::invokeMethod(
            this,
            [this, window = target_] {
                if (holding_ && window && target_ == window)
                    handOver();
            },
            Qt::QueuedConnection);
        return false;
    }
    if (blocked_ && isPointerOrClose(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == blocked_ || blocked_->isAncestorOf(widget)) {
            event->ignore();
            return true;
        }
    }
    // Keys come from the desktop to a window before its widgets see them.
    // A menu or any other popup that is up takes its keys itself; one that
    // has closed is sent the keys typed just after it by an X server that
    // had given it the keyboard, and Qt hands them to it while it still
    // counts it the window with the focus.
    if (!isKey(event->type()) || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    if ((window->type() == Qt::Popup || window->type() == Qt::ToolTip) && window->isVisible())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->type() == QEvent::KeyPress && !key->isAutoRepeat() && !holding_)
        pressedAt_[key->key()] = key->timestamp();
    QWindow* targetWindow = target_ ? target_->windowHandle() : nullptr;
    if (!holding_ && (!targetWindow || window == targetWindow || !target_->isVisible()))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as overridden, so Qt tries no shortcut now and sends the key
        // itself, which waits or goes on; its shortcuts are tried where it
        // arrives.
        event->accept();
        return true;
    }
    if (holding_) {
        held_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
        return true;
    }
    QCoreApplication::sendEvent(targetWindow, event);
    return true;
}

} // namespace totalres
