// SPDX-License-Identifier: MIT
#include "tests/support/scripteddialogs.h"

namespace totalres {

// Plays the user's part in the dialog boxes from a queue of prepared answers and logs each box in
// the order it was asked for. Answers are taken from the front and added at the back, so one
// object can be scripted again for a further round. Whatever stays queued, and the count of
// questions that found the queue empty, is turned into the list of problems.
ScriptedDialogs::ScriptedDialogs(std::vector<std::string> answers)
{
    answer(std::move(answers));
}

void ScriptedDialogs::answer(std::vector<std::string> answers)
{
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void ScriptedDialogs::ShowMessage(const std::string& text, MessageStyle style,
                                  const std::string& caption)
{
    calls_.push_back({Call::Message, text, style, caption, 0, 0});
}

std::string ScriptedDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    calls_.push_back({Call::Question, prompt, MessageStyle::Plain, "", leftTwips, topTwips});
    if (whileAsking)
        whileAsking();
    // Looked at only after the hook has run, so an answer queued by the hook can still serve this
    // question.
    if (answers_.empty()) {
        ++unexpectedQuestions_;
        return "";
    }
    std::string next = std::move(answers_.front());
    answers_.pop_front();
    return next;
}

std::vector<std::string> ScriptedDialogs::questions() const
{
    std::vector<std::string> prompts;
    for (const Call& call : calls_)
        if (call.kind == Call::Question)
            prompts.push_back(call.text);
    return prompts;
}

std::vector<std::string> ScriptedDialogs::problems() const
{
    std::vector<std::string> found;
    if (unexpectedQuestions_ > 0)
        found.push_back(std::to_string(unexpectedQuestions_) + " question(s) beyond the script");
    for (const std::string& left : answers_)
        found.push_back("answer never asked for: '" + left + "'");
    return found;
}

} // namespace totalres
