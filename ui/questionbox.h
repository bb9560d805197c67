// SPDX-License-Identifier: MIT
#pragma once

#include <QInputDialog>

#include <optional>

class QEventLoop;

namespace totalres {

// The input box of the entry, kept open from one question to the next: the
// keyboard stays with it, so no key typed after an answer can go astray
// while the next question is made ready. Cancel, Escape and the close box
// put it away at once; the owner hides it once nothing more is asked.
class QuestionBox : public QInputDialog {
    Q_OBJECT

public:
    explicit QuestionBox(QWidget* owner);

    // Shows `prompt` over an empty field, the box at `place`, and waits:
    // the field's text on OK or Return, nothing on Cancel, Escape or close.
    std::optional<QString> ask(const QString& prompt, QPoint place);

    void done(int result) override;

private:
    QEventLoop* waiting_ = nullptr;
    std::optional<QString> answer_;
};

} // namespace totalres
