// Waits for a profile announcement from the mouse through the manager's own
// raw-input reader, and prints what the main window would take from it.
//
//   vm_rawinput_probe VVVV PPPP TIMEOUT_MS
//
// Prints "listening" once it reads the hidraw nodes of the notification
// collection, then "profile N from NAME" for the first announcement of the mouse VVVV:PPPP
// and exits 0; exits 1 when none came within TIMEOUT_MS.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "RawInputProfile.h"
#include "RawInputReader.h"

using namespace orvane;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vm_rawinput_probe VVVV PPPP TIMEOUT_MS\n");
        return 2;
    }
    const DeviceAddress mouse{uint16_t(std::strtoul(argv[1], nullptr, 16)),
                              uint16_t(std::strtoul(argv[2], nullptr, 16))};
    RawInputReader reader([&](const QByteArray& report, const QString& deviceName) {
        const auto profile = ProfileAnnounced(report, deviceName, mouse);
        if (!profile) return;
        std::printf("profile %d from %s\n", *profile, qPrintable(deviceName));
        app.exit(0);
    });
    if (!reader.Register()) {
        std::printf("the reader found no hidraw node of the notification collection\n");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    QTimer::singleShot(std::atoi(argv[3]), [&] {
        std::printf("no profile announcement within %s ms\n", argv[3]);
        app.exit(1);
    });
    return app.exec();
}
