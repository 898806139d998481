// The floor of a Qt program's start: an empty window and nothing else. It tells
// its first paint the same way Orvane2 does (ORVANE_FIRST_PAINT).
#include <QApplication>
#include <QWidget>

#include "FirstPaintProbe.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstPaintProbe::InstallIfAsked(application);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return application.exec();
}
