// SPDX-License-Identifier: MIT
#include "ui/thanks.h"

#include "ui/layout.h"
#include "ui/screenfit.h"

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

    const double scale = layoutScale();
    auto* inner = new QWidget(this);
    setCentralWidget(inner);

    auto* label1 = new QLabel("Thank You For Using Vindrel's  Strandel!", inner);
    label1->setObjectName("Label1");
    label1->setGeometry(twipsRect(layout::ThanksLabel1, scale));
    label1->setAlignment(Qt::AlignCenter);
    QFont farewell("Bauhaus 93");
    farewell.setPointSize(12);
    farewell.setUnderline(true);
    label1->setFont(scaledFont(farewell, scale));

    auto* command1 = new QPushButton("Good-Bye", inner);
    command1->setObjectName("Command1");
    command1->setGeometry(twipsRect(layout::ThanksCommand1, scale));
    command1->setAutoDefault(true);
    // The message is a label, which never takes the focus: the button that
    // does carries it, so it is heard as the window opens.
    command1->setAccessibleDescription(label1->text());
    connect(command1, &QPushButton::clicked, this, &endProgram);

    const QRect area = twipsRect(layout::Thanks, scale);
    setGeometry(area);
    setFixedSize(area.size());
    keepOnScreen(this, PlacedBy::InnerArea);
}

void Thanks::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram();
}

} // namespace totalres
