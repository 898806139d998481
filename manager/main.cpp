// Orvane2, the manager.
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "COrvane2App.h"
#include "COrvane2Dlg.h"
#include "DisplayEnvironment.h"
#include "FirstPaintProbe.h"
#include "FontDatabaseWarmUp.h"
#include "LastRecording.h"
#include "ManagerCommandLine.h"
#include "MarkerRequest.h"
#include "PreciseSleeper.h"
#include "ProgramVersion.h"
#include "RecordedEntryPoints.h"
#include "Selection.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "StartupContext.h"

namespace {

// Exit status 2, as orvanectl's for a bad command line.
int UnknownOption(const std::string& option) {
    if (option == "--record") {
        std::fputs("Orvane2: --record needs the path of the file to write\n", stderr);
        return 2;
    }
    std::fprintf(stderr, "Orvane2: unknown option %s (Orvane2 --help lists the options)\n", option.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // read before any display is opened: help and version need none, and leave a
    // running manager alone
    const auto typed = orvane::ManagerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (typed.help) {
        std::fputs(orvane::kManagerUsage, stdout);
        return 0;
    }
    if (typed.version) {
        std::printf("Orvane2 %s\n", orvane::kProgramVersion);
        return 0;
    }
    if (!orvane::DisplayEnvironmentSet()) {
        if (!typed.unknown.empty()) return UnknownOption(typed.unknown);
        std::fputs(
            "Orvane2 shows a window and found no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Start it from a desktop session, or give it a virtual display: xvfb-run -a tools/run\n",
            stderr);
        return 1;
    }
    // A skin picture is decoded whole, then packed and its plain pixels freed.
    // A fixed threshold keeps such large blocks out of the heap, where their
    // holes would stay resident, and hands them back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    FontDatabaseWarmUp fonts;
    QApplication application(argc, argv);
    // The desktop takes the menu entry (name, icon) of a window by these: the
    // entry's file name is the Wayland app_id, and the application name is
    // WM_CLASS's class on X11 (the entry's StartupWMClass), whether started as
    // Orvane2 or through the orvane2 launcher.
    QApplication::setApplicationName(QStringLiteral("Orvane2"));
    QApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane2"));
    fonts.ApplicationReady();
    FirstPaintProbe::InstallIfAsked(application);
    // Qt has taken its own options (-platform, -style, ...) by now
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1)) arguments.push_back(argument.toStdString());
    const auto commandLine = orvane::ManagerCommandLine::Parse(arguments);
    if (!commandLine.unknown.empty()) {
        fonts.Wait();
        return UnknownOption(commandLine.unknown);
    }
    // The tray's way into the rules: the window opens with the rules dialog over
    // it, or a running manager shows them.
    const bool applicationRules = commandLine.rules;
    orvane::MarkerRequest newcomer;
    newcomer.rules = applicationRules;
    // the launcher's token for bringing a window to the front on Wayland, which a
    // running manager needs for its own
    newcomer.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
    // --record PATH: every report exchanged with the mouse goes to PATH
    std::optional<std::filesystem::path> recordPath;
    if (!commandLine.record.empty()) recordPath = std::filesystem::absolute(commandLine.record);
    int status = 0;
    orvane::PreciseSleeper sleeper;
    orvane::COrvane2App app(
        orvane::StartupContext::Current(), &orvane::COrvane2App::ShowStartupMessage,
        [&sleeper, applicationRules, &recordPath, &status](orvane::StartupContext& context) {
            std::unique_ptr<orvane::ReportRecording> recording;
            if (recordPath) {
                std::string error;
                recording =
                    orvane::ReportRecording::Create(*recordPath, context.Device, "Orvane2 --record", error);
                if (!recording) {
                    std::fprintf(stderr, "Orvane2: %s\n", error.c_str());
                    status = 1;
                    return;
                }
                context.Hid = orvane::RecordThrough(context.Hid, *recording);
                orvane::RememberLastRecording(context.DataFolder.toStdString(), *recordPath);
            }
            context.ShareWithSkin();
            // every window is skinned: widgets start in the skin font rather than
            // loading the platform's default family for captions never shown in it
            QApplication::setFont(SkinFont(kSkinFontHeight));
            COrvane2Dlg window(context, orvane::Selection::Current(), sleeper);
            window.OnInitDialog();
            if (window.QuitRequested()) return;
            if (applicationRules) QTimer::singleShot(0, &window, [&window] { window.OnApplicationRules(); });
            window.exec();
        },
        [](int milliseconds) { QThread::msleep(milliseconds); });
    app.InitInstance(newcomer, QString::fromStdString(commandLine.device), QApplication::applicationDirPath());
    fonts.Wait();
    return status;
}
