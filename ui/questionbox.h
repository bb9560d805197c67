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

    // Shows the box again while its next question is made ready, the focus
    // on the box itself: no field is announced with a question asked before.
    void comeBack();

    QString prompt() const;
    // The field that takes the answer to the question asked.
    QLineEdit* field() const;

signals:
    // A question is up and waits for its answer.
    void questionAsked();
    // OK or Return took the field's text; the box stays up for what follows.
    void answered();
    // Cancel, Escape or the close box: the box is about to go.
    void closing();

protected:
    bool event(QEvent* event) override;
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
    std::array<QLineEdit*, 3> fields_;
    std::size_t current_ = 0;
    QEventLoop* waiting_ = nullptr;
    std::optional<QString> answer_;
};

} // namespace totalres
