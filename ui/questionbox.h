// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace totalres {

class LineField;

// The input box of the entry: a prompt, a field, OK and Cancel, kept open
// from one question to the next. The keyboard stays with it, so no key typed
// after an answer can go astray while the next question is made ready.
// Cancel, Escape and the close box end the wait for an answer; the box
// stays up until its owner puts it away, once the window after it is active.
class QuestionBox : public QDialog {
    Q_OBJECT

public:
    explicit QuestionBox(QWidget* owner);

    // Shows `prompt` over an empty field, the box at `place`, and waits:
    // the field's text on OK or Return, nothing on Cancel, Escape or close.
    std::optional<QString> ask(const QString& prompt, QPoint place);

    QString prompt() const;
    // The field that takes the answer to the question asked.
    QLineEdit* field() const;

signals:
    // A question is up and waits for its answer.
    void questionAsked();
    // OK or Return took the field's text; the box stays up for what follows.
    void answered();
    // Cancel, Escape or the close box: no answer.
    void closing();

protected:
    void done(int result) override;

private:
    // Sizes the box to its content at the font's scale, as far as the
    // screen holds it, and keeps it on the screen.
    void layOut();
    void turnToNextField(const QString& question);
    void takeAnswer();
    void stopWaiting();

    QVBoxLayout* column_;
    QLabel* prompt_;
    QPushButton* ok_;
    std::array<LineField*, 3> fields_;
    std::size_t current_ = 0;
    QEventLoop* waiting_ = nullptr;
    std::optional<QString> answer_;
};

} // namespace totalres
