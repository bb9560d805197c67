// SPDX-License-Identifier: MIT
#pragma once

#include "calc/dialogs.h"

class QWidget;

namespace totalres {

// The caption of every box that is given none of its own.
inline constexpr char ApplicationTitle[] = "Total Resistance";

// The calculation's boxes as Qt message and input boxes. They are owned by
// `owner`, so that window takes no input while one is open.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    void ShowMessage(const std::string& text, MessageStyle style,
                     const std::string& caption) override;
    std::string AskText(const std::string& prompt, int leftTwips, int topTwips) override;

private:
    QWidget* owner_;
};

} // namespace totalres
