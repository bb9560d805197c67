// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <optional>

class QEventLoop;
class QLabel;
class QLineEdit;

namespace totalres {

// The input box of the entry: a prompt, a field, OK and Cancel, kept open
// from one question to the next. The keyboard stays with it, so no key typed
// after an answer can go astray while the next question is made ready.
// Cancel, Escape and the close box put it away at once; the owner hides it
// once nothing more is asked.
class QuestionBox : public QDialog {
    Q_OBJECT

public:
    explicit QuestionBox(QWidget* owner);

    // Shows `prompt` over an empty field, the box at `place`, and waits:
    // the field's text on OK or Return, nothing on Cancel, Escape or close.
    std::optional<QString> ask(const QString& prompt, QPoint place);

    QString prompt() const;

signals:
    // A question is up and waits for its answer.
    void questionAsked();
    // OK or Return took the field's text; the box stays up for what follows.
    void answered();

private:
    void takeAnswer();
    void stopWaiting();

    QLabel* prompt_;
    QLineEdit* field_;
    QEventLoop* waiting_ = nullptr;
    std::optional<QString> answer_;
};

} // namespace totalres
