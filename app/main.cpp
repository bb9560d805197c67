#include "circuit.h"
#include "icon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("total-resistance");
    QGuiApplication::setDesktopFileName("io.github.vindrel.TotalResistance");
    QApplication::setWindowIcon(boltIcon());

    Circuit circuit;
    circuit.Load();
    circuit.show();
    return QApplication::exec();
}
