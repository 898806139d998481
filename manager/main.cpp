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

#include "COrvane2App.h"
#include "COrvane2Dlg.h"
#include "FirstPaintProbe.h"
#include "FontDatabaseWarmUp.h"
#include "LastRecording.h"
#include "PreciseSleeper.h"
#include "RecordedEntryPoints.h"
#include "Selection.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "StartupContext.h"

namespace {

bool DisplayAvailable() {
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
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
    fonts.ApplicationReady();
    FirstPaintProbe::InstallIfAsked(application);
    // The tray's way into the rules: the window opens with the rules dialog over it.
    // A running manager hands over as on any start, so the rules show even then.
    QStringList arguments = QApplication::arguments().mid(1);
    const bool applicationRules = arguments.removeAll(QStringLiteral("--application-rules")) > 0;
    // --record PATH: every report exchanged with the mouse goes to PATH
    std::optional<std::filesystem::path> recordPath;
    const qsizetype record = arguments.indexOf(QStringLiteral("--record"));
    if (record >= 0 && record + 1 < arguments.size()) {
        recordPath = std::filesystem::absolute(QFile::encodeName(arguments[record + 1]).toStdString());
        arguments.remove(record, 2);
    }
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
    app.InitInstance(arguments.join(QLatin1Char(' ')), QApplication::applicationDirPath());
    fonts.Wait();
    return status;
}
