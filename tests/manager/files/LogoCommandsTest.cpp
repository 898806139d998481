/*
 * Runs the download and edit commands for logos against a virtual mouse and scripted dialogs, then
 * checks the messages shown, the pages written and the files left behind. Each table row queues
 * its dialog answers first and calls the command after that, because the command takes its answers
 * from the queue while it runs. The download tests read the result from the report log and the
 * mouse's memory. The editing test swaps the picture editor for a script whose record file shows
 * how it was started. Message lists, chooser records and injected faults live in the fixture, so
 * each loop has to reset what it checks.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <deque>
#include <functional>
#include <set>

#include "BmpFixture.h"
#include "CommandFixture.h"
#include "LogoCommands.h"
#include "LogoPage.h"
#include "MouseProtocol.h"
#include "Selection.h"

using namespace orvane;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Callers that compare
// contents therefore have to make sure first that the expected side is not empty.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The logo pages the reports in `log` wrote.
std::set<int> LogoPagesWritten(const std::vector<ReportLogEntry>& log) {
    // A page takes several reports, so the set drops the repeats along with the order. Byte 4
    // holds the page number, and pages below kFirstLogoPage are left out.
    std::set<int> pages;
    for (const ReportLogEntry& entry : log) {
        const Report& r = entry.report;
        if (entry.kind == ReportLogEntry::Kind::Set && r[1] == kSegmentCommand &&
            r[2] == kSegmentDirectionWrite && r[4] >= kFirstLogoPage)
            pages.insert(r[4]);
    }
    return pages;
}

// Draws the test bitmaps and reads pages back from the virtual mouse.
class LogoCommands : public CommandFixture {
protected:
    // `black` is asked with column and row, counted from the top-left corner. The default depth of
    // 1 bit per pixel is the one the command accepts; another depth serves to provoke a refusal.
    void WriteLogo(const QString& path, std::function<bool(int, int)> black, int bitsPerPixel = 1) const {
        test::BmpFixture bmp;
        bmp.bitsPerPixel = bitsPerPixel;
        bmp.black = std::move(black);
        bmp.Write(QFile::encodeName(path).toStdString());
    }
    // The lambda returns by value, so the caller holds a copy that later writes to the mouse do
    // not change.
    VirtualMouse::Page MousePage(int page) {
        return Mouse([page](VirtualMouse& m) { return m.PageAt(page); });
    }
};

TEST_F(LogoCommands, PersonalLogoReachesTheChosenProfileOrEveryOne) {
    // the top-left pixel alone black, then column 5 black in rows 8-15 only
    WriteLogo(InModelFolder(QStringLiteral("corner.bmp")), [](int x, int y) { return x == 0 && y == 0; });
    WriteLogo(InModelFolder(QStringLiteral("column.bmp")),
              [](int x, int y) { return x == 5 && y >= 8 && y < 16; });
    // A page byte covers eight rows of one column: pixel (x, y) lies in byte (y / 8) * 128 + x,
    // with the topmost row in the lowest bit. Pixel (0, 0) is thus bit 0 of byte 0, and column 5
    // in rows 8-15 fills byte 1 * 128 + 5 = 133 completely.
    LogoPage corner{}, column{};
    corner[0] = 0x01;
    column[128 + 5] = 0xFF;
    // Differs from the profile chosen in the first case, so the two cases tell apart where the
    // active profile comes from: the single choice activates the chosen profile, the choice of all
    // profiles the current one.
    Selection::Current().CurrentProfile = 3;
    // Choices count from 1 and profiles from 0: choice 2 is profile 1, whose logo page is 32 + 1 =
    // 33. With kAllProfiles the same picture goes to pages 32 to 36, one for each profile.
    const struct {
        int choice;
        const char* picture;
        LogoPage page;
        std::set<int> pages;
        int activeProfile;
    } cases[] = {
        {2, "corner.bmp", corner, {33}, 1},
        {kAllProfiles, "column.bmp", column, {32, 33, 34, 35, 36}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        boxes.clear();
        // Queued in the order the command asks: the profile first, then the picture.
        ChooseProfile(c.choice);
        ChooseFile(QString::fromLatin1(c.picture));
        DownloadPersonalLogo(window, sleeper);

        EXPECT_EQ(boxes, QStringList{QStringLiteral("Str_DownloadFinshed")});
        EXPECT_EQ(LogoPagesWritten(TakeLog()), c.pages);
        for (int page : c.pages) {
            const VirtualMouse::Page held = MousePage(page);
            // The comparison runs over the length of `held`, so the expected page must be at least
            // as long.
            EXPECT_TRUE(std::equal(held.begin(), held.end(), c.page.begin())) << page;
        }
        EXPECT_EQ(Mouse([](VirtualMouse& m) { return m.ActiveProfile(); }), c.activeProfile);
    }
}

TEST_F(LogoCommands, PersonalLogoFailuresAreReported) {
    // All three pictures have the same left half black. The second differs only in its depth and
    // the third only in its place, so each refusal has a single cause.
    WriteLogo(InModelFolder(QStringLiteral("logo.bmp")), [](int x, int) { return x < 64; });
    WriteLogo(
        InModelFolder(QStringLiteral("wide.bmp")), [](int x, int) { return x < 64; }, 24);
    WriteLogo(ModelFolder() + QStringLiteral("/../outside.bmp"), [](int x, int) { return x < 64; });
    enum class Fault { None, MouseAbsent, ReportFails };
    // The rows follow the command's path: presence of the mouse, profile choice, file chooser,
    // reading the picture, writing. Each stops one stage and expects the later dialogs to stay
    // away.
    const struct {
        const char* what;
        Fault fault;
        int choice;          // -1: the profile choice is not shown
        const char* chosen;  // nullptr: the chooser is not shown; empty: it is cancelled
        QStringList boxes;
        bool reachesMouse;
    } cases[] = {
        {"mouse absent", Fault::MouseAbsent, -1, nullptr, {"Str_NotFindHardware"}, false},
        {"OK without a choice", Fault::None, 0, nullptr, {}, false},
        {"chooser cancelled", Fault::None, 2, "", {}, false},
        {"picture missing", Fault::None, 2, "absent.bmp", {"Str_LogoFileErr"}, false},
        {"24 bits per pixel", Fault::None, 2, "wide.bmp", {"Str_LogoFileErr"}, false},
        {"name leading out of the folder", Fault::None, 2, "../outside.bmp", {"Str_LogoFileErr"}, false},
        // a logo that did not reach the mouse is not reported as finished
        {"write fails", Fault::ReportFails, kAllProfiles, "logo.bmp", {"Str_WriteHardwareErr"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These three collect across calls, so a case would otherwise be judged by the dialogs of
        // the one before it.
        boxes.clear();
        chooserKinds.clear();
        profileChoicesShown = 0;
        if (c.fault == Fault::MouseAbsent) Mouse([](VirtualMouse& m) { m.SetAttached(false); });
        if (c.fault == Fault::ReportFails) Mouse([](VirtualMouse& m) { m.FailReport(3); });
        if (c.choice >= 0) ChooseProfile(c.choice);
        // An empty name is not nullptr, so the cancelled chooser is queued here too and counts as
        // shown below.
        if (c.chosen) ChooseFile(QString::fromLatin1(c.chosen));
        DownloadPersonalLogo(window, sleeper);

        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(profileChoicesShown, c.choice >= 0 ? 1 : 0);
        EXPECT_EQ(chooserKinds, c.chosen ? QList<int>{CFileDlg::kChooseLogo} : QList<int>{});
        // A step left over would mean that the command stopped before a dialog the case had
        // prepared.
        EXPECT_TRUE(dialogSteps.empty());
        EXPECT_EQ(!TakeLog().empty(), c.reachesMouse);
        // Faults must not reach the next case: the second row expects no hardware message although
        // the first took the mouse away.
        Mouse([](VirtualMouse& m) { m.ClearFaults(); });
    }
}

// The picture editor is a script that records the arguments it was started with.
class LogoEditing : public LogoCommands {
protected:
    // The script adds a line "number of arguments|first argument" per run, so a path split at a
    // blank would show up as a count above 1. The command finds the script through ORVANE_PAINT.
    void SetUp() override {
        LogoCommands::SetUp();
        m_record = Folder() + QStringLiteral("/editor-runs");
        const QString script = Folder() + QStringLiteral("/editor.sh");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // arg() replaces only %1, the record's path; both %s stay for the shell's printf.
        file.write(
            QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(m_record).toUtf8());
        file.close();
        // Without the execute permission the script could not be started as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ORVANE_PAINT", QFile::encodeName(script));
    }
    void TearDown() override {
        // The variable belongs to the whole process and would otherwise outlive this test's
        // folder.
        qunsetenv("ORVANE_PAINT");
        LogoCommands::TearDown();
    }

    // The editor's runs, once `count` have been recorded (the editor is not waited
    // for by the command, so its runs land in any order and a little later).
    QStringList EditorRuns(int count) const {
        // Polls up to 2000 times with 10 ms pauses, about 20 seconds. When the time runs out it
        // returns the runs found so far, so that the caller's comparison shows which are missing.
        // A record file that does not exist yet reads as no runs.
        QStringList runs;
        for (int i = 0; i < 2000; ++i) {
            runs = QString::fromUtf8(Contents(m_record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (runs.size() >= count) break;
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // Sorting makes the result independent of the order in which the editors finished; the
        // expected list has to be sorted as well.
        runs.sort();
        return runs;
    }

private:
    QString m_record;
};

TEST_F(LogoEditing, EditNewAndDeleteStayInsideTheDeviceFolder) {
    // Both are read before the cases run, since one of them overwrites Crosshair.bmp. The two
    // checks below keep the later comparisons meaningful: an unreadable template would equal a
    // missing picture, and equal contents could not tell Yes from No.
    const QByteArray logoTemplate = Contents(InModelFolder(QStringLiteral("__default.bmp")));
    const QByteArray crosshair = Contents(InModelFolder(QStringLiteral("Crosshair.bmp")));
    ASSERT_FALSE(logoTemplate.isEmpty());
    ASSERT_NE(crosshair, logoTemplate);
    const QString outside = ModelFolder() + QStringLiteral("/../outside.bmp");
    // These files really exist one folder up, so a refusal of "../" names cannot be explained by a
    // missing file.
    for (const QString& path : {outside, ModelFolder() + QStringLiteral("/../Talon.bmp")})
        ASSERT_TRUE(QFile::copy(InModelFolder(QStringLiteral("Talon.bmp")), path));
    ASSERT_TRUE(QDir(ModelFolder()).mkdir(QStringLiteral("folder.bmp")));

    // Builds a check that runs after the command. It captures by copy because the inner lambda
    // outlives this call.
    const auto is = [&](const char* name, const QByteArray& contents) {
        return [this, name, contents] {
            EXPECT_EQ(Contents(InModelFolder(QString::fromLatin1(name))), contents);
        };
    };
    const auto exists = [&](const QString& path, bool present) {
        return [path, present] { EXPECT_EQ(QFileInfo::exists(path), present) << path.toStdString(); };
    };
    const int edit = CFileDlg::kActionMain, create = CFileDlg::kActionNew, remove = CFileDlg::kActionDelete;
    // The order of the rows matters: fresh.bmp is created before it is deleted, and the crosshair
    // is kept under No (answer 2) before Yes (answer 1) replaces it with the template.
    const struct {
        const char* what;
        const char* chosen;  // empty: the chooser is cancelled
        int action;
        std::deque<int> answers;
        QStringList boxes;
        std::function<void()> check;
    } cases[] = {
        {"edit a picture", "Talon.bmp", edit, {}, {"Str_LogoFileErr"}, [] {}},
        {"edit a missing picture", "absent.bmp", edit, {}, {"Str_FileNotFound"}, [] {}},
        {"edit a name leading out", "../Talon.bmp", edit, {}, {"Str_FileNotFound"}, [] {}},
        {"new picture", "fresh.bmp", create, {}, {"Str_LogoFileErr"}, is("fresh.bmp", logoTemplate)},
        {"new over a picture, No",
         "Crosshair.bmp",
         create,
         {2},
         {"Str_ExitAlready"},
         is("Crosshair.bmp", crosshair)},
        {"new over a picture, Yes",
         "Crosshair.bmp",
         create,
         {1},
         {"Str_ExitAlready", "Str_LogoFileErr"},
         is("Crosshair.bmp", logoTemplate)},
        {"new picture with a blank",
         "my logo.bmp",
         create,
         {},
         {"Str_LogoFileErr"},
         is("my logo.bmp", logoTemplate)},
        {"delete a picture",
         "fresh.bmp",
         remove,
         {},
         {},
         exists(InModelFolder(QStringLiteral("fresh.bmp")), false)},
        {"delete a missing picture", "absent.bmp", remove, {}, {}, [] {}},
        {"delete a name leading out", "../outside.bmp", remove, {}, {}, exists(outside, true)},
        {"delete a folder",
         "folder.bmp",
         remove,
         {},
         {},
         exists(InModelFolder(QStringLiteral("folder.bmp")), true)},
        {"chooser cancelled", "", edit, {}, {}, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answers = c.answers;
        ChooseFile(QString::fromLatin1(c.chosen), c.action);
        EditLogos(window);
        EXPECT_EQ(boxes, c.boxes);
        c.check();
    }
    // one argument each, the picture's path, for the edit and the three new pictures only
    QStringList expected;
    // Four runs are expected. The refused names, the No answer, the deletions and the cancelled
    // chooser must add none.
    for (const char* name : {"Talon.bmp", "fresh.bmp", "Crosshair.bmp", "my logo.bmp"})
        expected << QStringLiteral("1|") + InModelFolder(QString::fromLatin1(name));
    expected.sort();
    EXPECT_EQ(EditorRuns(int(expected.size())), expected);
}

}  // namespace
