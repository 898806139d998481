// Draws every picture of the skin and of the sample models into a data folder:
//   skingen <data folder>
// Runs without a display (QT_QPA_PLATFORM=offscreen is set unless given).
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "MousePictures.h"
#include "SkinPictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen <data folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QString data = QString::fromLocal8Bit(argv[1]);
    bool ok = skin::WriteSkinPictures(data + "/Resource");
    ok = skin::WriteMousePictures(data + "/Database/VID1209_PID0001", 10) && ok;
    ok = skin::WriteMousePictures(data + "/Database/VID1209_PID0003", 7) && ok;
    return ok ? 0 : 1;
}
