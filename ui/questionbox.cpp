// SPDX-License-Identifier: MIT
#include "ui/questionbox.h"

#include "ui/layout.h"
#include "ui/screenfit.h"
#include "ui/twips.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>

#include <limits>

namespace totalres {

QuestionBox::QuestionBox(QWidget* owner) : QInputDialog(owner)
{
    setObjectName("AskText");
    setWindowModality(Qt::ApplicationModal);
    setInputMode(QInputDialog::TextInput);
    if (auto* field = findChild<QLineEdit*>()) {
        // Its layout sizes the box to the field: a wider field leaves room
        // for the caption in a title bar.
        field->setMinimumWidth(twipsPixels(layout::BoxContentWidth, layoutScale()));
        // The leading number may stand after any number of blanks; Qt's
        // default limit would cut a long paste short without a word.
        field->setMaxLength(std::numeric_limits<int>::max());
    }
}

std::optional<QString> QuestionBox::ask(const QString& prompt, QPoint place)
{
    setLabelText(prompt);
    setTextValue(QString());
    // A result of 0 tells whoever watches the box that a question is open.
    setResult(0);
    if (auto* field = findChild<QLineEdit*>())
        field->setFocus();
    // An explicit place keeps Qt from centring the box over its owner.
    adjustSize();
    move(place);
    keepOnScreen(this, PlacedBy::Frame);
    show();

    const QPointer<QuestionBox> alive(this);
    QEventLoop waiting;
    waiting_ = &waiting;
    answer_.reset();
    waiting.exec(QEventLoop::DialogExec);
    if (!alive)
        return std::nullopt;
    waiting_ = nullptr;
    return answer_;
}

// OK is taken as QDialog takes it, less the hiding: the box stays up for the
// next question. Cancel, Escape and the close box put it away, whenever they
// come; the next question brings it back.
void QuestionBox::done(int result)
{
    if (result == Accepted) {
        // An OK that comes after the answer, before the next question,
        // answers nothing.
        if (!waiting_)
            return;
        answer_ = textValue();
        setResult(result);
        emit accepted();
        emit finished(result);
    } else {
        QInputDialog::done(result);
    }
    if (waiting_)
        waiting_->exit();
    waiting_ = nullptr;
}

} // namespace totalres
