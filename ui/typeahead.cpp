// SPDX-License-Identifier: MIT
#include "ui/typeahead.h"

#include "platform/platform.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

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

// The window of a widget, where it is shown and has one.
QWindow* shownWindow(QWidget* widget)
{
    return widget && widget->isVisible() ? widget->windowHandle() : nullptr;
}

} // namespace

TypeAhead::TypeAhead()
{
    activationWait_.setSingleShot(true);
    activationWait_.setInterval(ActivationWaitMs);
    connect(&activationWait_, &QTimer::timeout, this, &TypeAhead::handOver);
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        platform_ = platform().keyHold();
    }
}

TypeAhead::~TypeAhead()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void TypeAhead::hold()
{
    holding_ = true;
    if (platform_)
        platform_->hold();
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
    if (QWindow* shown = shownWindow(window); shown && platform_)
        platform_->keepKeyboardIn(shown, stay);
}

void TypeAhead::release(QWidget* window)
{
    if (QWindow* shown = shownWindow(window); shown && platform_)
        platform_->catchUpWithTheFocus(shown);
    target_ = window;
    if (window && window->isVisible() && !window->isActiveWindow()) {
        activationWait_.start();
        return;
    }
    handOver();
}

void TypeAhead::handOver()
{
    activationWait_.stop();
    const QPointer<QWidget> target = target_;
    target_.clear();
    holding_ = false;
    if (target)
        emit reached(target);
    // Those Qt had taken in came before those the platform holds. Each goes
    // to the window, which hands it to its focus widget; a key press sent
    // by the program has its shortcuts tried first by Qt Widgets, as one
    // from the platform has.
    while (!holding_ && !held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        if (QWindow* window = target ? target->windowHandle() : nullptr)
            QCoreApplication::sendEvent(window, key.get());
    }
    if (!holding_ && platform_)
        platform_->release(target ? target->windowHandle() : nullptr);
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
