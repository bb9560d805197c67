// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace totalres {

enum class MessageStyle { Plain, Stop };

// The modal boxes through which the calculation talks to the user. Each call
// returns only once the user has closed its box.
class Dialogs {
public:
    Dialogs() = default;
    // One Dialogs speaks for one window; a copy would cut it down to the base.
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    // A box with one OK button; Stop adds the platform's critical-error icon.
    // An empty caption means the application title. A line feed in `text`
    // starts a new line.
    virtual void ShowMessage(const std::string& text, MessageStyle style,
                             const std::string& caption) = 0;

    // An input box captioned with the application title, its top-left corner
    // at the given position in twips from the screen's top-left. Gives the
    // typed text on OK and the empty text on Cancel or close.
    virtual std::string AskText(const std::string& prompt, int leftTwips, int topTwips) = 0;
};

} // namespace totalres
