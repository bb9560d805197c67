// SPDX-License-Identifier: MIT
#include "tests/uisupport/modaldriver.h"

#include "ui/questionbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace totalres {

namespace {

QString describe(QWidget* box)
{
    QString text;
    if (auto* message = qobject_cast<QMessageBox*>(box))
        text = message->text();
    else if (auto* question = qobject_cast<QuestionBox*>(box))
        text = question->prompt();
    return box->windowTitle() + ": " + text;
}

// The box the user is at: the boxes are not modal to Qt, and each stays up
// until the window after it is active, so the active one is the one open.
QWidget* openBox()
{
    QWidget* active = QApplication::activeWindow();
    return qobject_cast<QDialog*>(active) && active->isVisible() ? active : nullptr;
}

void reject(QWidget* box)
{
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
}

} // namespace

ModalDriver::ModalDriver(std::vector<Step> steps, int timeLimitMs) : steps_(std::move(steps))
{
    connect(&poller_, &QTimer::timeout, this, &ModalDriver::poll);
    poller_.start(5);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        poller_.stop();
        for (QWidget* box : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QDialog*>(box) || !box->isVisible() || box == current_)
                continue;
            problems_ << "still open at the time limit: " + describe(box);
            reject(box);
        }
    });
    deadline_.start(timeLimitMs);
}

void ModalDriver::poll()
{
    QWidget* box = openBox();
    if (!box)
        return;
    if (box == current_)
        return;
    // The input box stays open from one question to the next: each one it
    // asks is a box of its own here. It is first seen as it asks.
    auto* question = qobject_cast<QuestionBox*>(box);
    if (question && !watched_.contains(question)) {
        watched_ << question;
        questionWaits_ = true;
        connect(question, &QuestionBox::questionAsked, this, [this] {
            current_ = nullptr;
            questionWaits_ = true;
        });
    }
    if (question && !questionWaits_)
        return;
    // An answered message box stays up until the window after it is active.
    if (!question && answered_.contains(box))
        return;
    if (question)
        questionWaits_ = false;
    current_ = box;
    if (!question)
        answered_ << box;
    if (taken_ >= static_cast<int>(steps_.size())) {
        problems_ << "unexpected box: " + describe(box);
        reject(box);
        return;
    }
    const QString problem = steps_[static_cast<std::size_t>(taken_++)](box);
    if (!problem.isEmpty())
        problems_ << QString("step %1: %2").arg(taken_).arg(problem);
}

QString ModalDriver::failures() const
{
    QStringList all = problems_;
    if (taken_ < static_cast<int>(steps_.size()))
        all.prepend(QString("only %1 of %2 step(s) taken").arg(taken_).arg(steps_.size()));
    return all.join("; ");
}

ModalDriver::Step typeAndAccept(const QString& text)
{
    return [text](QWidget* box) -> QString {
        QLineEdit* field = fieldOf(box);
        if (!field) {
            reject(box);
            return "expected an input box, got " + describe(box);
        }
        field->setText(text);
        okButtonOf(box)->click();
        return {};
    };
}

QLineEdit* fieldOf(QWidget* box)
{
    auto* question = qobject_cast<QuestionBox*>(box);
    return question ? question->field() : nullptr;
}

QPushButton* okButtonOf(QWidget* box)
{
    auto* buttons = qobject_cast<QuestionBox*>(box) ? box->findChild<QDialogButtonBox*>() : nullptr;
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

} // namespace totalres
