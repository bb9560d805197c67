// SPDX-License-Identifier: MIT
#include "ui/thanks.h"

#include "ui/layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace totalres {

namespace {

// Takes every window off the screen and leaves the event loop; hiding runs
// no close handler, and the windows are destroyed on the way out.
void endProgram()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

} // namespace

Thanks::Thanks()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint)
{
    setObjectName("Thanks");
    setWindowTitle("Thanks!");
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    blue.setColor(QPalette::WindowText, Qt::white);
    setPalette(blue);

    auto* inner = new QWidget(this);
    setCentralWidget(inner);

    label1_ = new QLabel("Thank You For Using Vindrel's  Strandel!", inner);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignCenter);

    command1_ = new QPushButton("Good-Bye", inner);
    command1_->setObjectName("Command1");
    command1_->setAutoDefault(true);
    // The message is a label, which never takes the focus: the button that
    // does carries it, so it is heard as the window opens.
    command1_->setAccessibleDescription(label1_->text());
    connect(command1_, &QPushButton::clicked, this, &endProgram);

    layOut(Placement::FromTable);
    // As in the main window: the real frame may be larger than the guess,
    // another screen smaller, a new font larger.
    whenLayoutMayChange(this, [this] { layOut(Placement::WhereItStands); });
}

void Thanks::layOut(Placement placement)
{
    const double scale = windowScale(this, layout::Thanks, QSize(0, 0));
    setFont(layoutFont(scale));
    QFont farewell("Bauhaus 93");
    farewell.setPointSize(12);
    farewell.setUnderline(true);
    label1_->setFont(scaledFont(farewell, scale));
    label1_->setGeometry(twipsRect(layout::ThanksLabel1, scale));
    command1_->setGeometry(twipsRect(layout::ThanksCommand1, scale));

    const QRect area = twipsRect(layout::Thanks, scale);
    setFixedSize(area.size());
    setGeometry(QRect(placement == Placement::FromTable ? area.topLeft() : geometry().topLeft(),
                      area.size()));
    keepOnScreen(this, PlacedBy::InnerArea);
}

void Thanks::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram();
}

} // namespace totalres
