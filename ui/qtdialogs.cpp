// SPDX-License-Identifier: MIT
#include "ui/qtdialogs.h"

#include "ui/layout.h"
#include "ui/screenfit.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <limits>

namespace totalres {

namespace {

// Gives the keyboard back to the owner when a box closes; not every platform
// or window manager does so by itself.
int execOwned(QDialog& box, QWidget* owner)
{
    const int result = box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace

void QtDialogs::ShowMessage(const std::string& text, MessageStyle style, const std::string& caption)
{
    QMessageBox box(style == MessageStyle::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    caption.empty() ? QString(ApplicationTitle) : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, owner_);
    box.setObjectName("ShowMessage");
    box.setTextFormat(Qt::PlainText);
    execOwned(box, owner_);
}

std::string QtDialogs::AskText(const std::string& prompt, int leftTwips, int topTwips)
{
    QInputDialog box(owner_);
    box.setObjectName("AskText");
    box.setWindowTitle(ApplicationTitle);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString());
    if (auto* field = box.findChild<QLineEdit*>()) {
        // Its layout sizes the box to the field: a wider field leaves room
        // for the caption in a title bar.
        field->setMinimumWidth(twipsRect({0, 0, layout::AskTextFieldWidth, 0}).width());
        // The leading number may stand after any number of blanks; Qt's
        // default limit would cut a long paste short without a word.
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    // An explicit place keeps Qt from centring the box over its owner.
    box.adjustSize();
    box.move(twipsPoint(leftTwips, topTwips));
    keepOnScreen(&box, PlacedBy::Frame);
    if (execOwned(box, owner_) != QDialog::Accepted)
        return {};
    return box.textValue().toStdString();
}

} // namespace totalres
