// tray-watcher: the desktop's side of the tray protocol on the session bus, for
// scripts. Prints "registered ITEM" for each item that registers, then goes on
// serving until SIGTERM.
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "StatusNotifierWatcher.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    orvane::test::StatusNotifierWatcher watcher;
    QObject::connect(&watcher, &orvane::test::StatusNotifierWatcher::StatusNotifierItemRegistered,
                     [](const QString& item) {
                         std::printf("registered %s\n", qPrintable(item));
                         std::fflush(stdout);
                     });
    if (!watcher.Serve(QDBusConnection::sessionBus())) {
        std::fprintf(stderr, "tray-watcher: cannot take org.kde.StatusNotifierWatcher\n");
        return 1;
    }
    return QCoreApplication::exec();
}
