// SPDX-License-Identifier: MIT
// The box-to-box benchmark's reference: a minimal loop of Qt input boxes, a
// new QInputDialog for each question at the calculator's place, as a Qt
// program would ask one value after another. It asks until it is ended.
#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow owner;
    owner.setWindowTitle("Reference");
    owner.setGeometry(108, 117, 446, 276);
    owner.show();
    for (int question = 1;; ++question) {
        QInputDialog box(&owner);
        box.setWindowTitle("Total Resistance");
        box.setLabelText(QString("What is the value of resistor  %1?\n(Zero to end input)")
                             .arg(question % 13 + 1));
        box.adjustSize();
        box.move(150, 233);
        if (box.exec() != QDialog::Accepted)
            return 0;
    }
}
