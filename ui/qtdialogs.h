// SPDX-License-Identifier: MIT
#pragma once

#include "calc/dialogs.h"
#include "ui/typeahead.h"

#include <memory>

class QDialog;
class QWidget;

namespace totalres {

class QuestionBox;

// The caption of every box that is given none of its own.
inline constexpr char ApplicationTitle[] = "Total Resistance";

// The calculation's boxes as Qt message and input boxes. They are owned by
// `owner`, so that window takes no input while one is open. Keys typed
// ahead of a box wait for it, however fast they come.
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
    void settle();

    QWidget* owner_;
    std::unique_ptr<QuestionBox> question_;
    TypeAhead typeAhead_;
    bool boxOpen_ = false;
};

} // namespace totalres
