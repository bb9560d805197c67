// SPDX-License-Identifier: MIT
#pragma once

#include "calc/dialogs.h"
#include "ui/typeahead.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QWidget;

namespace totalres {

class QuestionBox;

// The caption of every box that is given none of its own.
inline constexpr char ApplicationTitle[] = "Total Resistance";

// The calculation's boxes as Qt message and input boxes over `owner`, each
// run by a local event loop of its own while `typeAhead` blocks the owner,
// as a modal box would: the owner takes no input while one is open. They are
// not modal to Qt, which would drop the keys typed ahead at the owner before
// the box is active; the type-ahead hands those to the box instead. Each box
// stays up until the window after it (the next box, or the owner once the
// entry is over) is active, so that the keyboard never falls to no window.
// The input box is shown anew after each message, as a new window takes the
// keyboard on every desktop.
class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget* owner, TypeAhead& typeAhead);
    // With a type-ahead of its own, for boxes over a window that has none.
    explicit QtDialogs(QWidget* owner);
    ~QtDialogs() override;

    void ShowMessage(const std::string& text, MessageStyle style,
                     const std::string& caption) override;
    std::string AskText(const std::string& prompt, int leftTwips, int topTwips) override;

private:
    // Holds the keys, blocks the owner; once `box` runs its loop, the keys go
    // to it as soon as it is active, and the box before it goes then.
    void opening(QDialog* box);
    // Once the program is back in its main loop with no box open, the owner
    // takes the keys, and the boxes go.
    void answered();
    void settle();
    void putAwayTheBoxBefore(QDialog* next);

    QWidget* owner_;
    std::unique_ptr<TypeAhead> ownTypeAhead_;
    TypeAhead& typeAhead_;
    QPointer<QuestionBox> question_;
    // The message box answered last: up until the window after it is active,
    // then hidden, until the next one.
    QPointer<QDialog> answeredMessage_;
    bool boxOpen_ = false;
};

} // namespace totalres
