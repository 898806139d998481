// orvane2-tray: the mouse's active profile in the desktop's tray, a quick
// switch between profiles, and the way into the follower and the manager.
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "DataFolder.h"
#include "DeviceRecord.h"
#include "DisplayEnvironment.h"
#include "LanguageSetting.h"
#include "ProgramModules.h"
#include "ProgramVersion.h"
#include "SharedLibrary.h"
#include "StringTexts.h"
#include "TrayItem.h"

using namespace orvane;

namespace {

constexpr const char* kTrayService = "org.orvane.Orvane2.Tray";
constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

constexpr const char* kUsage =
    "usage: orvane2-tray [--device VID:PID]\n"
    "\n"
    "The Orvane mouse's profile in the desktop's tray.\n"
    "\n"
    "  --device VID:PID  the mouse's identifiers in hexadecimal (default 1209:0001)\n"
    "  --help            print this help and end\n"
    "  --version         print the version and end\n";

// Exit status 1: the tray cannot run; 2: a bad command line.
int Fail(const std::string& message, int status = 1) {
    std::cerr << "orvane2-tray: " << message << std::endl;
    return status;
}

// "VVVV:PPPP" in hexadecimal.
std::optional<DeviceAddress> ParseDevice(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return std::nullopt;
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = parts[0].toUInt(&vendorOk, 16);
    const uint product = parts[1].toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendor > 0xffff || product > 0xffff) return std::nullopt;
    return DeviceAddress{uint16_t(vendor), uint16_t(product)};
}

}  // namespace

int main(int argc, char** argv) {
    // read before the display is opened: help and version need none
    const std::vector<std::string_view> typed(argv + 1, argv + argc);
    const auto asked = [&typed](std::string_view option) {
        return std::find(typed.begin(), typed.end(), option) != typed.end();
    };
    if (asked("--help") || asked("-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (asked("--version")) {
        std::cout << "orvane2-tray " << kProgramVersion << "\n";
        return 0;
    }
    if (!DisplayEnvironmentSet()) {
        // with a display, Qt takes its own options first (below)
        for (size_t i = 0; i < typed.size(); ++i) {
            if (typed[i] == "--device") ++i;
            else if (typed[i].size() > 1 && typed[i][0] == '-' && typed[i].substr(0, 9) != "--device=")
                return Fail("unknown option " + std::string(typed[i]) + " (orvane2-tray --help lists the options)", 2);
        }
        return Fail("the tray item needs the desktop's display, and neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    QApplication app(argc, argv);
    // the item's Title and Id on the bus, which a panel shows in its list of tray
    // items: the program's name, as the menu's "Open Orvane2" names it
    QApplication::setApplicationName(QStringLiteral("Orvane2"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane2.Tray"));
    // the menu and the icon are no windows: closing a dialog of Qt's must not end the tray
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt has taken its own options (-platform, -style, ...) by now
    QCommandLineParser parser;
    const QCommandLineOption deviceOption(
        QStringLiteral("device"),
        QStringLiteral("The mouse's identifiers in hexadecimal (default 1209:0001)."),
        QStringLiteral("VID:PID"), QStringLiteral("1209:0001"));
    parser.addOption(deviceOption);
    if (!parser.parse(QApplication::arguments()))
        return Fail(parser.errorText().toStdString() + " (orvane2-tray --help lists the options)", 2);
    const auto device = ParseDevice(parser.value(deviceOption));
    if (!device)
        return Fail(
            "--device takes VID:PID in hexadecimal, not '" + parser.value(deviceOption).toStdString() + "'",
            2);

    // one tray item per session
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !bus.registerService(QString::fromLatin1(kTrayService))) {
        const uint other = bus.interface()->servicePid(QString::fromLatin1(kTrayService)).value();
        return Fail("another orvane2-tray (process " + std::to_string(other) + ") runs in this session");
    }

    std::string error;
    const auto folders = PrepareProgramFolders(ExecutableFolder(), error);
    if (!folders) return Fail(error);
    std::error_code failed;
    // the store resolves its files against the current directory: the data folder
    std::filesystem::current_path(folders->data, failed);
    if (failed)
        return Fail("cannot enter the data folder " + folders->data.string() + ": " + failed.message());
    ProgramModules modules;
    if (!modules.Load(folders->installed, error)) return Fail(error);
    const auto record =
        DeviceRecord::Create(modules.CreatePelmar(), device->vendor, device->product, DumpSettings{});
    if (record->ProfileNum() < 1 || record->ProfileNum() > kMaxProfiles)
        return Fail("no usable model description for " + parser.value(deviceOption).toStdString() +
                    " in the program folder");
    int status = 0;
    {
        const StringTexts strings(modules.CreateXml(), folders->StringFolder(),
                                  ReadLanguage(folders->data / "Setup.ini"));
        const TraySetup setup{modules.Hid(), *record, TrayTexts::Read(strings), folders->installed,
                              folders->data};
        // Qt chooses between the desktop's StatusNotifierItem host and the X11 tray
        // once, when the tray's icon object is made; on Wayland there is no X11 tray
        // to fall back on, so a tray started before the desktop's watcher makes its
        // item when the watcher comes.
        std::unique_ptr<TrayItem> item;
        const auto makeItem = [&] {
            if (item) return;
            item = std::make_unique<TrayItem>(setup, bus);
            item->Show();
        };
        QDBusServiceWatcher watcher(QString::fromLatin1(kWatcherService), bus,
                                    QDBusServiceWatcher::WatchForRegistration);
        const bool hasWatcher =
            bus.isConnected() && bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcherService));
        if (hasWatcher || QGuiApplication::platformName() != QLatin1String("wayland"))
            makeItem();
        else
            QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &app, makeItem);
        status = QApplication::exec();
    }
    return status;
}
