// SPDX-License-Identifier: MIT
#pragma once

#include "calc/dialogs.h"
#include "ui/typeahead.h"

#include <QPointer>

class QDialog;
class QWidget;

namespace totalres {

class QuestionBox;

// The caption of every box that is given none of its own.
inline constexpr char ApplicationTitle[] = "Total Resistance";

// The calculation's boxes as Qt message and input boxes. They stand over
// `owner`, so that window takes no input while one is open.
// Keys typed ahead of a box wait for it, however fast they come. Each box
// stands until the next one is up, so that the keyboard never passes through
// the owner from one box to the next.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner);
    ~QtDialogs() override;

    void ShowMessage(const std::string& text, MessageStyle style,
                     const std::string& caption) override;
    std::string AskText(const std::string& prompt, int leftTwips, int topTwips) override;

private:
    void opening(QDialog* box);
    void answered();
    void closing(bool questionComesBack);
    void settle();

    QWidget* owner_;
    QPointer<QuestionBox> question_;
    TypeAhead typeAhead_;
    bool boxOpen_ = false;
};

} // namespace totalres
