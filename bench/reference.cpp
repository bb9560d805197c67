// SPDX-License-Identifier: MIT
// The smallest Qt Widgets program of the calculator's shape, everything left
// at Qt's defaults: what the startup benchmark measures the calculator against.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Reference");
    window.menuBar()->addAction("&About");
    auto* inner = new QWidget(&window);
    window.setCentralWidget(inner);

    auto* frame = new QGroupBox("Type Of Circuit", inner);
    frame->setGeometry(128, 48, 185, 65);
    (new QRadioButton("Series", frame))->setGeometry(40, 16, 105, 17);
    (new QRadioButton("Parallel", frame))->setGeometry(40, 32, 105, 25);
    (new QPushButton("Begin", inner))->setGeometry(48, 120, 105, 33);
    (new QPushButton("Another?", inner))->setGeometry(176, 120, 97, 33);
    (new QPushButton("End ", inner))->setGeometry(296, 120, 105, 33);
    (new QTextEdit("Introduction", inner))->setGeometry(40, 160, 369, 81);
    (new QLineEdit(" ", inner))->setGeometry(40, 248, 369, 25);

    window.resize(446, 295);
    window.show();
    return QApplication::exec();
}
