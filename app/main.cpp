#include "circuit.h"
#include "deferrediconstyle.h"
#include "icon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setApplicationName("total-resistance");
    QGuiApplication::setDesktopFileName("io.github.vindrel.TotalResistance");
    QApplication::setWindowIcon(boltIcon());

    Circuit circuit;
    circuit.Load();
    circuit.show();
    return QApplication::exec();
}
