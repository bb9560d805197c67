// SPDX-License-Identifier: MIT
#pragma once

#include "calc/dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace totalres {

// A Dialogs that answers questions from a prepared list and records every box
// it was asked to show. A question beyond the list is a problem and is
// answered with the empty text, which ends any entry instead of hanging it.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        enum Kind { Message, Question } kind;
        std::string text;    // the message or the prompt
        MessageStyle style;  // messages only
        std::string caption; // messages only
        int leftTwips;       // questions only
        int topTwips;        // questions only
    };

    explicit ScriptedDialogs(std::vector<std::string> answers = {});

    void answer(std::vector<std::string> answers);

    void ShowMessage(const std::string& text, MessageStyle style,
                     const std::string& caption) override;
    std::string AskText(const std::string& prompt, int leftTwips, int topTwips) override;

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> questions() const;

    // Questions asked beyond the script, and answers never asked for.
    std::vector<std::string> problems() const;

    // Runs as each question is asked, before it is answered: a window test
    // looks at the window while the box would be open.
    std::function<void()> whileAsking;

private:
    std::deque<std::string> answers_;
    std::vector<Call> calls_;
    int unexpectedQuestions_ = 0;
};

} // namespace totalres
