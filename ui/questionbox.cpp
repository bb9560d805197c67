// SPDX-License-Identifier: MIT
#include "ui/questionbox.h"

#include "ui/layout.h"
#include "ui/screenfit.h"
#include "ui/twips.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <limits>

namespace totalres {

QuestionBox::QuestionBox(QWidget* owner)
    : QDialog(owner), prompt_(new QLabel(this)), field_(new QLineEdit(this))
{
    setObjectName("AskText");
    setWindowModality(Qt::ApplicationModal);

    // The stock input box's arrangement: prompt, field, then the buttons.
    prompt_->setBuddy(field_);
    prompt_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A wider field leaves room for the caption in a title bar.
    field_->setMinimumWidth(twipsPixels(layout::BoxContentWidth, layoutScale()));
    // The leading number may stand after any number of blanks; Qt's default
    // limit would cut a long paste short without a word.
    field_->setMaxLength(std::numeric_limits<int>::max());
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->addWidget(prompt_);
    column->addWidget(field_);
    column->addWidget(buttons);

    // OK answers without putting the box away; Cancel, Escape and the close
    // box reject it, which does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QuestionBox::takeAnswer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result == Accepted && waiting_)
            answer_ = field_->text();
        stopWaiting();
    });
}

std::optional<QString> QuestionBox::ask(const QString& prompt, QPoint place)
{
    field_->clear();
    prompt_->setText(prompt);
    // The field carries the question as its name: a screen reader speaks
    // it when the field takes the focus, and again when the next question
    // renames the field that already has it.
    field_->setAccessibleName(prompt);
    field_->setFocus();
    // An explicit place keeps Qt from centring the box over its owner.
    adjustSize();
    move(place);
    keepOnScreen(this, PlacedBy::Frame);
    show();

    const QPointer<QuestionBox> alive(this);
    QEventLoop waiting;
    connect(this, &QObject::destroyed, &waiting, &QEventLoop::quit);
    waiting_ = &waiting;
    answer_.reset();
    emit questionAsked();
    waiting.exec(QEventLoop::DialogExec);
    if (!alive)
        return std::nullopt;
    waiting_ = nullptr;
    return answer_;
}

QString QuestionBox::prompt() const
{
    return prompt_->text();
}

void QuestionBox::takeAnswer()
{
    // An OK that comes after the answer, before the next question, answers
    // nothing.
    if (!waiting_)
        return;
    answer_ = field_->text();
    emit answered();
    stopWaiting();
}

void QuestionBox::stopWaiting()
{
    if (waiting_)
        waiting_->exit();
    waiting_ = nullptr;
}

} // namespace totalres
