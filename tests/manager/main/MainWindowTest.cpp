/*
 * Drives the manager's main window against a virtual mouse and compares three results: the message
 * boxes shown, the reports the mouse received, and what the working file and the record's image
 * hold. A typical test puts mouse and working file in agreement, opens the window, empties the
 * report log with TakeLog, clicks buttons and then looks at all three. Scripted answers, the away
 * flag and box hooks have to be set before the step that opens a box, because that step blocks
 * until the box is gone. Tests that run the window modally or stand in for a second program act
 * from timers or threads while the window's event loop runs. The selection and the startup context
 * are shared by the whole process, so the tests and the window see the same state.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "CApplicationRulesDlg.h"
#include "CBasicInfoDlg.h"
#include "CButtonST.h"
#include "CMessageDlg.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "InstanceHandOver.h"
#include "ManagerFixture.h"
#include "MouseLock.h"
#include "MouseProtocol.h"
#include "PageTransfer.h"
#include "PutLibraryProfile.h"
#include "Selection.h"
#include "StartupContext.h"

using namespace orvane;

namespace {

using MainWindow = ManagerFixture;

// Fetched anew at each call, so no helper keeps a panel pointer from a window opened earlier in
// the same test.
Selection& Sel() { return Selection::Current(); }

// The edit most tests make: one click changes the shown X value and leaves the current profile
// unapplied. A window must be open, as the button is reached through its panel.
CButtonST* XUp() { return Sel().Panels.BasicInfo->button(CBasicInfoDlg::kXUp); }

// The text is the stored X_Rate times 100, so a stored 17 is shown as 1700.
QString XValue() { return Sel().Panels.BasicInfo->button(CBasicInfoDlg::kXValue)->text(); }

// Collects all checked tabs instead of stopping at the first, so comparing with a one-element
// vector also proves that no second tab is checked.
std::vector<int> CheckedTabs(const COrvane2Dlg& window) {
    std::vector<int> checked;
    for (int t = 0; t < COrvane2Dlg::kTabs; ++t)
        if (window.button(COrvane2Dlg::kFirstTab + t)->GetCheck()) checked.push_back(t);
    return checked;
}

// Matches the whole report and counts only Set entries; neither its place in the log nor how often
// it occurs matters.
bool Sent(const std::vector<ReportLogEntry>& log, const Report& report) {
    for (const auto& e : log)
        if (e.kind == ReportLogEntry::Kind::Set && e.report == report) return true;
    return false;
}

// Looks at the command and direction bytes alone, so a write of any page counts while a segment
// read does not.
bool WroteAPage(const std::vector<ReportLogEntry>& log) {
    for (const auto& e : log)
        if (e.kind == ReportLogEntry::Kind::Set && e.report[1] == kSegmentCommand && e.report[2] == kSegmentDirectionWrite)
            return true;
    return false;
}

// Compares through a PageTransfer of its own over the shared Hid. A test that examines the log
// after this call empties it again first.
bool MouseEqualsImage(DeviceRecord& record, Sleeper& sleeper) {
    const StartupContext& c = StartupContext::Current();
    return PageTransfer(c.Hid, sleeper, c.Dumps()).CompareChecksums(record);
}

TEST_F(MainWindow, StartUnpluggedWarnsOnceAndApplyStillSavesTheWorkingFile) {
    Mouse([](VirtualMouse& m) { m.SetAttached(false); });
    COrvane2Dlg& window = OpenMainWindow();
    EXPECT_EQ(boxes, QStringList{"Str_NotFindHardware"});
    EXPECT_EQ(CheckedTabs(window), std::vector<int>{0});
    const QByteArray before = WorkingFile();
    XUp()->click();
    window.button(COrvane2Dlg::kApply)->click();
    // The list grows over the whole test: the first entry comes from opening the window, the
    // second from Apply.
    EXPECT_EQ(boxes, (QStringList{"Str_NotFindHardware", "Str_NotFindHardware"}));
    EXPECT_NE(WorkingFile(), before) << "the working file takes the applied configuration";
    EXPECT_FALSE(Record().ReferenceImage.has_value());
}

struct ActiveProfileCase {
    int onMouse;
    int selected;
};

// A failed ASSERT here marks the test as failed but returns from this helper only. The bytes are
// sure to be in the file once the QFile is destroyed at the end.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A damaged working file never reaches the mouse: it is set aside, said once,
// and the mouse's own configuration becomes the working file.
TEST_F(MainWindow, ADamagedWorkingFileIsSetAsideAndTheMouseIsReadInstead) {
    MouseHoldsWorkingFile();
    // Mouse and working file now differ, with X_Rate 17 in the mouse's profile index 1, so the
    // checks below can tell whose configuration ended up in the record.
    MouseHoldsAnotherXRate();
    const QByteArray sound = WorkingFile();
    const QString working = ModelFolder() + QStringLiteral("/__working.xml");
    // The order of the cases matters: each round leaves one more copy in the folder, so the first
    // is kept as .damaged, the second as .damaged.2 and the fourth as .damaged.4. Moving a case
    // means changing its kept name.
    const struct {
        const char* what;
        QByteArray text;
        const char* kept;
    } cases[] = {{"empty", QByteArray(), "__working.xml.damaged"},
                 {"cut short", sound.left(sound.size() / 2), "__working.xml.damaged.2"},
                 {"random bytes", QByteArray(500, '\x9b'), "__working.xml.damaged.3"},
                 {"a foreign root", QByteArray("<Foo/>"), "__working.xml.damaged.4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's window has to go before the working file is replaced beneath it;
        // boxes and log are emptied so that only the new start is judged.
        DestroyMainWindow();
        boxes.clear();
        boxDetails.clear();
        WriteFile(working, c.text);
        TakeLog();
        answers = {2};  // a question would be answered No, which wrote the file's zeros to the mouse
        OpenMainWindow();
        EXPECT_EQ(boxes, QStringList{"Str_WorkingFileDamaged"});
        // Stops the test here if there is no detail, since the next lines index the first one.
        ASSERT_EQ(boxDetails.size(), 1);
        // Only the two ends are fixed, the file's name and the name it is kept under; the reason
        // in between may read differently for each kind of damage.
        EXPECT_TRUE(boxDetails[0].startsWith(QStringLiteral("__working.xml: "))) << boxDetails[0].toStdString();
        EXPECT_TRUE(boxDetails[0].endsWith(QStringLiteral("; kept as ") + c.kept)) << boxDetails[0].toStdString();
        EXPECT_FALSE(WroteAPage(TakeLog())) << "the mouse's configuration survives untouched";
        EXPECT_EQ(ReadFile(ModelFolder() + QLatin1Char('/') + c.kept), c.text) << "kept for the user";
        EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
        EXPECT_EQ(ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), 1)->X_Rate, 17);
        // Loading replaces the image in memory, so the second check of 17 is about the saved file
        // and not about what was just read from the mouse.
        ASSERT_TRUE(Record().LoadProfile(kWorkingFile)) << "the working file is the mouse's now";
        EXPECT_EQ(ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), 1)->X_Rate, 17);
    }
}

TEST_F(MainWindow, ADamagedWorkingFileWithoutAMouseOpensOnTheFactoryConfiguration) {
    Mouse([](VirtualMouse& m) { m.SetAttached(false); });
    WriteFile(ModelFolder() + QStringLiteral("/__working.xml"), "<Foo/>");
    OpenMainWindow();
    // The order is part of the check: the file is judged before the mouse is looked for.
    EXPECT_EQ(boxes, (QStringList{"Str_WorkingFileDamaged", "Str_NotFindHardware"}));
    // The swap moves the opened image into `factory` and leaves zeros of the same size in the
    // record, so the match at the end can come only from what LoadProfile reads.
    std::vector<uint8_t> factory(Record().Image.size(), 0);
    std::swap(factory, Record().Image);
    ASSERT_TRUE(Record().LoadProfile(kDefaultFile));
    EXPECT_EQ(factory, Record().Image);
}

TEST_F(MainWindow, ADamagedModelDescriptionIsNamedAndEndsTheStart) {
    // Nothing at all, well-formed XML with the wrong root, and XML that breaks off inside a tag.
    for (const QByteArray& damaged : {QByteArray(), QByteArray("<Foo/>"), QByteArray("<Model><Device")}) {
        SCOPED_TRACE(damaged.toStdString());
        DestroyMainWindow();
        boxes.clear();
        boxDetails.clear();
        WriteFile(ModelFolder() + QStringLiteral("/__DeviceInfo.xml"), damaged);
        TakeLog();
        COrvane2Dlg& window = OpenMainWindow();
        EXPECT_EQ(boxes, QStringList{"Str_DeviceInfoDamaged"});
        EXPECT_EQ(boxDetails, QStringList{"Database/VID1209_PID0001/__DeviceInfo.xml"});
        EXPECT_TRUE(window.QuitRequested()) << "no window without profiles and buttons";
        EXPECT_TRUE(TakeLog().empty()) << "the mouse is not asked";
    }
}

// Apply cut off (the mouse unplugged, or a report failing half-way): what did
// not reach the mouse stays to be written, and the next Apply writes it.
TEST_F(MainWindow, WhatAnApplyCouldNotWriteTheNextApplyWrites) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    // The first fault leaves no mouse at all; the second lets some reports through before one
    // fails, so the mouse may hold part of the change.
    const std::function<void(VirtualMouse&)> faults[] = {[](VirtualMouse& m) { m.SetAttached(false); },
                                                         [](VirtualMouse& m) { m.FailReport(6); }};
    for (const auto& fault : faults) {
        boxes.clear();
        // Each round makes a new edit, because the second Apply of the round before has already
        // written the earlier one.
        XUp()->click();
        Mouse(fault);
        window.button(COrvane2Dlg::kApply)->click();
        EXPECT_EQ(boxes.size(), 1);
        // Both faults are undone whichever was set; FailReport with 0 means that no report fails.
        Mouse([](VirtualMouse& m) {
            m.SetAttached(true);
            m.FailReport(0);
        });
        EXPECT_FALSE(MouseEqualsImage(Record(), sleeper)) << "the mouse did not take it";
        // Drops the reports of the failed Apply and of the comparison, so a page write found next
        // belongs to the second Apply.
        TakeLog();
        window.button(COrvane2Dlg::kApply)->click();
        EXPECT_TRUE(WroteAPage(TakeLog())) << "the window does not believe it applied";
        EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
        // Still the one box of the failed Apply: the second one had nothing to report.
        EXPECT_EQ(boxes.size(), 1);
    }
}

TEST_F(MainWindow, EqualPagesShowNoMessageAndSelectTheMouseActiveProfile) {
    MouseHoldsWorkingFile();
    // Indices 2 and 4 are taken as they are; 5 and 200 lie outside the profiles and fall back to
    // tab 0.
    for (const ActiveProfileCase c : {ActiveProfileCase{2, 2}, {4, 4}, {5, 0}, {200, 0}}) {
        Mouse([&](VirtualMouse& m) { m.SetActiveProfile(c.onMouse); });
        // Reset in each round, so that a selection left by the round before cannot satisfy the
        // check.
        Sel().CurrentProfile = 0;
        COrvane2Dlg& window = OpenMainWindow();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u',').toStdString();
        EXPECT_EQ(Sel().CurrentProfile, c.selected) << "mouse's active profile " << c.onMouse;
        EXPECT_EQ(CheckedTabs(window), std::vector<int>{c.selected}) << "mouse's active profile " << c.onMouse;
        const ProfileHeader* header = ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), c.selected);
        EXPECT_EQ(XValue(), QString::number(header->X_Rate * 100));
    }
    EXPECT_FALSE(WroteAPage(TakeLog()));
}

TEST_F(MainWindow, MismatchAnsweredNoWritesEveryPageOfTheWorkingFile) {
    const QByteArray working = WorkingFile();
    // Answer 1 is Yes and 2 is No. It is queued before the window opens because the question comes
    // up during opening.
    answers = {2};
    OpenMainWindow();
    EXPECT_EQ(boxes, QStringList{"Str_SettingMismatch"});
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
    EXPECT_EQ(WorkingFile(), working);
}

TEST_F(MainWindow, MismatchAnsweredYesReadsTheMouseIntoTheWorkingFile) {
    MouseHoldsWorkingFile();
    MouseHoldsAnotherXRate();
    const QByteArray working = WorkingFile();
    answers = {1};
    OpenMainWindow();
    EXPECT_EQ(boxes, QStringList{"Str_SettingMismatch"});
    // Here the file takes the mouse's configuration, the reverse of answering No, where its text
    // stays the same.
    EXPECT_NE(WorkingFile(), working);
    ASSERT_TRUE(Record().LoadProfile(kWorkingFile));
    EXPECT_EQ(ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), 1)->X_Rate, 17);
}

// The question is answered by Yes or No alone: a close through the desktop leaves
// it open and neither reads the mouse nor writes the working file over it.
TEST_F(MainWindow, MismatchQuestionClosedThroughTheDesktopWaitsForItsAnswer) {
    MouseHoldsWorkingFile();
    MouseHoldsAnotherXRate();
    // Keeps the fixture from answering the box, so that the timer below plays the user.
    userAway = true;
    // Both start with the values that fail: if the timer never finds the box, `closed` stays true
    // and `afterClose` keeps its one default entry.
    bool closed = true;
    std::vector<ReportLogEntry> afterClose{{}};
    QTimer user;
    // OpenMainWindow does not return while the question is open, so the test acts from a timer
    // that fires in the question's own event loop.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Stopped first, since processEvents below could otherwise fire this handler again while
        // it is still running.
        user.stop();
        TakeLog();
        // Closing the native window takes the path a desktop's close request takes, instead of
        // ending the dialog by a call to done.
        box->windowHandle()->close();
        QApplication::processEvents();
        closed = !box->isVisible();
        afterClose = TakeLog();
        // Without an answer the question would stay open and OpenMainWindow would never return.
        box->button(CMessageDlg::kYes)->click();
    });
    user.start(5);
    OpenMainWindow();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(afterClose.empty());
    ASSERT_TRUE(Record().LoadProfile(kWorkingFile));
    EXPECT_EQ(ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), 1)->X_Rate, 17) << "Yes read the mouse";
}

TEST_F(MainWindow, ApplyWithoutChangesAndAClickOnTheCurrentTabSendNothing) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    TakeLog();
    // The stamp is compared and not the text, so that saving the same content again would show as
    // well.
    const qint64 stamp = WorkingFileStamp();
    window.button(COrvane2Dlg::kApply)->click();
    window.button(COrvane2Dlg::kFirstTab)->click();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(WorkingFileStamp(), stamp);
    EXPECT_EQ(Sel().CurrentProfile, 0);
    EXPECT_EQ(CheckedTabs(window), std::vector<int>{0});
}

TEST_F(MainWindow, ApplyWritesTheChangedPageSelectsTheProfileAndSaves) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.button(COrvane2Dlg::kFirstTab + 2)->click();
    EXPECT_EQ(Sel().CurrentProfile, 2);
    EXPECT_EQ(CheckedTabs(window), std::vector<int>{2});
    XUp()->click();
    // Emptied after the tab click, so the report that activates profile 2 has to come from Apply
    // itself.
    TakeLog();
    const QByteArray working = WorkingFile();
    window.button(COrvane2Dlg::kApply)->click();
    const auto log = TakeLog();
    EXPECT_TRUE(Sent(log, ControlReport(kSetActiveProfile, 2)));
    EXPECT_TRUE(Sent(log, SegmentReport(kSegmentDirectionWrite, 0, 0))) << "the header page";
    EXPECT_FALSE(Sent(log, SegmentReport(kSegmentDirectionWrite, 1, 0))) << "no button page";
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
    EXPECT_NE(WorkingFile(), working);
    EXPECT_TRUE(boxes.isEmpty());
}

// Another program holds the mouse: Apply waits for it with the event loop
// running (the window paints and answers the desktop), then writes.
TEST_F(MainWindow, ApplyWaitsForAnotherProgramWhileTheWindowStaysAlive) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    XUp()->click();
    QProcess other;
    HoldMouseElsewhere(other);
    int ticks = 0;
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&] {
        // The twentieth tick, after about 200 ms, ends the other program and so frees the mouse.
        // The ticks can arrive during the click only if Apply keeps the event loop running while
        // it waits.
        if (++ticks == 20) other.kill();
    });
    alive.start(10);
    window.button(COrvane2Dlg::kApply)->click();
    EXPECT_GE(ticks, 20) << "the window's event loop stood still while Apply waited";
    // Lets the killed process finish before its QProcess is destroyed.
    other.waitForFinished();
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MainWindow, ApplyThatCannotHaveTheMouseTellsAndWritesNothing) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    XUp()->click();
    std::string whyNot;
    // The lock is taken by this very process and lasts as long as `other`, which is why the
    // expected message below names our own process id.
    const auto other = MouseLock::Acquire(kMouse, "another program", std::chrono::milliseconds(0), whyNot);
    ASSERT_TRUE(other) << whyNot;
    // With a wait of 0 Apply gives up at once. The variable belongs to the whole process, so it is
    // removed straight after the click to leave later tests their normal wait.
    qputenv("ORVANE_MOUSE_WAIT", "0");
    TakeLog();
    const qint64 stamp = WorkingFileStamp();
    window.button(COrvane2Dlg::kApply)->click();
    qunsetenv("ORVANE_MOUSE_WAIT");
    EXPECT_EQ(boxes, QStringList{"Str_WriteHardwareErr"});
    EXPECT_EQ(boxDetails,
              QStringList{QStringLiteral("the mouse is busy: another program (process %1) holds it")
                              .arg(QCoreApplication::applicationPid())});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(WorkingFileStamp(), stamp);
}

// The install tool asks this one to quit while Apply waits for the mouse, and
// the wait ends in a message. The device work ends, the box is closed
// unanswered, the window ends, and the requester, told that its request was
// taken, waits for that and goes on.
TEST_F(MainWindow, QuitRequestDuringDeviceWorkEndsTheWindowAndTheNewcomerGoesOn) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    XUp()->click();
    QProcess other;
    HoldMouseElsewhere(other);
    userAway = true;
    enum { kWaiting, kGaveUp, kGoesOn };
    // Written by the newcomer's thread and read by the timer on the window's thread, hence atomic.
    std::atomic<int> newcomerResult{kWaiting};
    std::thread newcomer;
    QTimer steps;
    // Each tick takes one step: start the newcomer, then, once its request has reached the window
    // and the holder still runs, end the wait. The last branch matters only when the newcomer gave
    // up: it closes the open box so that the test fails instead of hanging.
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (!newcomer.joinable()) {
            newcomer = std::thread([&] {
                MarkerRequest quit;
                quit.kind = MarkerRequest::Kind::Quit;
                const auto outcome = HandOverRunningManager(quit, [](int ms) { QThread::msleep(ulong(ms)); });
                newcomerResult = outcome == HandOverOutcome::GoOn ? kGoesOn : kGaveUp;
            });
        } else if (window.QuitRequested() && other.state() != QProcess::NotRunning) {
            // the wait ends with the mouse gone, which Apply reports
            Mouse([](VirtualMouse& m) { m.SetAttached(false); });
            // Killed only after the mouse was detached: Apply may get the lock the moment the
            // holder is gone, and has to find no mouse by then.
            other.kill();
            other.waitForFinished();
        } else if (newcomerResult == kGaveUp) {
            // the user at last answers what is left open
            if (auto* box = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget())) box->done(1);
        }
    });
    steps.start(10);
    // Queued so that the click happens inside exec; Apply then waits in an event loop nested in
    // the window's, and the timer goes on ticking.
    QTimer::singleShot(0, &window, [&] { window.button(COrvane2Dlg::kApply)->click(); });
    window.exec();
    steps.stop();
    EXPECT_FALSE(window.isVisible());
    // Has to come before the join: the newcomer waits for this manager's end, so joining first
    // could leave both waiting for each other.
    DestroyMainWindow();
    newcomer.join();
    EXPECT_EQ(newcomerResult, kGoesOn);
}

// A second start on a thread of its own, making its request as a new manager does.
class Newcomer {
public:
    explicit Newcomer(MarkerRequest request) : m_request(std::move(request)) {}
    // Destroying a joinable std::thread ends the program, so the thread is joined here even when a
    // failed ASSERT leaves the test early. It also keeps the members alive while the thread uses
    // them.
    ~Newcomer() {
        if (m_thread.joinable()) m_thread.join();
    }
    // May be called on every timer tick: once the thread exists, further calls do nothing, so one
    // request is made per object.
    void Start() {
        if (m_thread.joinable()) return;
        m_thread = std::thread([this] {
            m_outcome = int(HandOverRunningManager(m_request, [](int ms) { QThread::msleep(ulong(ms)); }));
        });
    }
    // The value is -1 until the thread has stored its outcome.
    bool Done() const { return m_outcome >= 0; }
    // Meaningful only once Done returns true; before that it would turn the -1 into an outcome.
    HandOverOutcome Outcome() const { return HandOverOutcome(m_outcome.load()); }

private:
    // Read by the thread through `this`, so it must not change after Start.
    MarkerRequest m_request;
    std::atomic<int> m_outcome{-1};
    std::thread m_thread;
};

// Sets the rules flag and leaves the kind at its default, the same as in the plain requests made
// from an empty MarkerRequest.
MarkerRequest RulesRequest() {
    MarkerRequest request;
    request.rules = true;
    return request;
}

// Runs `step` every 10 ms while the window's modal run lasts.
void RunWindow(COrvane2Dlg& window, const std::function<void()>& step) {
    // Local to this call, so `step`, which usually captures a test's locals by reference, cannot
    // fire after the run has ended.
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, step);
    steps.start(10);
    // Comes back only when the window has ended, so `step` or something it sets off has to end it.
    window.exec();
}

// Another window has the focus; a second start brings the manager's to the front
// and it keeps its edits: nothing was applied, nothing asked, nothing lost.
TEST_F(MainWindow, ASecondStartRaisesTheWindowAndKeepsItsUnappliedEdits) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    XUp()->click();
    const QString edited = XValue();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is confirmed by the desktop some time later, so the test waits until the focus
    // has really moved away from the manager.
    ASSERT_TRUE(Until([&] { return other.isActiveWindow(); }));
    TakeLog();
    Newcomer newcomer{MarkerRequest{}};
    RunWindow(window, [&] {
        newcomer.Start();
        // Both conditions are needed: the outcome tells that the request was answered, the active
        // window that the manager really came to the front.
        if (newcomer.Done() && window.isActiveWindow()) window.done(0);
    });
    EXPECT_EQ(newcomer.Outcome(), HandOverOutcome::Raised);
    EXPECT_FALSE(window.QuitRequested());
    EXPECT_EQ(XValue(), edited);
    // Changes against the reference image are still found, so the edit is kept as unapplied and
    // not merely shown.
    EXPECT_GT(PageTransfer(StartupContext::Current().Hid, sleeper, {}).DetectChanges(Record()), 0);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(WroteAPage(TakeLog()));
}

// The window's own "not applied" question is on screen: a second start leaves it
// there for the user, who answers it afterwards.
TEST_F(MainWindow, ASecondStartLeavesTheQuestionOnScreenToTheUser) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    XUp()->click();
    userAway = true;
    answers = {2};  // No, once the user is back
    Newcomer newcomer{MarkerRequest{}};
    bool questionOutlivedTheRequest = false;
    // The click blocks in the question it opens, so it is queued to run inside the window's loop,
    // where the steps go on.
    QTimer::singleShot(0, &window, [&] { window.button(COrvane2Dlg::kClose)->click(); });
    RunWindow(window, [&] {
        // The request is made only once the question is on screen, which is the situation under
        // test.
        if (qobject_cast<CMessageDlg*>(QApplication::activeModalWidget())) newcomer.Start();
        // Done once, as userAway turns false here. The box is looked for before the user comes
        // back, since from then on the queued No may close it and end the window.
        if (newcomer.Done() && userAway) {
            questionOutlivedTheRequest = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget()) != nullptr;
            userAway = false;
        }
    });
    EXPECT_EQ(newcomer.Outcome(), HandOverOutcome::Raised);
    EXPECT_TRUE(questionOutlivedTheRequest);
    EXPECT_EQ(boxes, QStringList{"Str_DataChange"});
    EXPECT_FALSE(window.QuitRequested()) << "the window closed at the user's answer, not for the newcomer";
}

// --application-rules as a second start: the running window shows the rules.
TEST_F(MainWindow, ASecondStartForTheRulesShowsThemInTheRunningWindow) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    bool rulesShown = false;
    // Handed the dialog that opens: it notes whether that is the rules dialog and closes it, so
    // that the window's loop can go on.
    dialogSteps.push_back([&](QWidget* dialog) {
        rulesShown = qobject_cast<CApplicationRulesDlg*>(dialog) != nullptr;
        qobject_cast<QDialog*>(dialog)->done(0);
    });
    Newcomer newcomer{RulesRequest()};
    RunWindow(window, [&] {
        newcomer.Start();
        if (newcomer.Done() && rulesShown) window.done(0);
        // Any other outcome ends the run too, so that a wrong answer fails the checks below and
        // does not leave the window open for good.
        if (newcomer.Done() && newcomer.Outcome() != HandOverOutcome::Raised) window.done(0);
    });
    EXPECT_EQ(newcomer.Outcome(), HandOverOutcome::Raised);
    EXPECT_TRUE(rulesShown);
    EXPECT_FALSE(window.QuitRequested());
}

// A plain second start while nothing is unapplied and no question is open
// replaces the window, as it always did.
TEST_F(MainWindow, APlainSecondStartWithNothingUnappliedReplacesTheWindow) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    Newcomer newcomer{MarkerRequest{}};
    QTimer::singleShot(0, &window, [&] { newcomer.Start(); });
    // No step ends this window, so exec returns only if the newcomer's request makes it quit.
    window.exec();
    EXPECT_TRUE(window.QuitRequested());
    DestroyMainWindow();
    // Until gives up after a time limit; the second call runs only when the first ran out and so
    // doubles the time the newcomer has to finish.
    ASSERT_TRUE(Until([&] { return newcomer.Done(); }) || Until([&] { return newcomer.Done(); }));
    EXPECT_EQ(newcomer.Outcome(), HandOverOutcome::GoOn);
}

// Apply's failure is shown while a profile is chosen with the mouse's button: the
// window takes the choice up at once, never waiting for the lock it holds itself.
TEST_F(MainWindow, AProfileChosenOnTheMouseWhileApplysErrorShowsReachesTheMouse) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    XUp()->click();
    Mouse([](VirtualMouse& m) { m.FailReport(2); });  // the first segment written
    // Reads the log without emptying it, because Until asks again and again and must not lose
    // entries between two looks.
    const auto sentBack = [this] {
        return Sent(Mouse([](VirtualMouse& m) { return m.Log(); }), ControlReport(kSetActiveProfile, 3));
    };
    bool tookItUpWhileOpen = false;
    // Runs while the error box of the click below is open. The wait has to succeed in here, so a
    // choice taken up only after the box closed fails the test.
    whileBoxOpen = [&] {
        Mouse([](VirtualMouse& m) { m.ChooseProfile(3); });
        tookItUpWhileOpen = Until(sentBack);
    };
    window.button(COrvane2Dlg::kApply)->click();
    EXPECT_EQ(boxes, QStringList{"Str_WriteHardwareErr"});
    EXPECT_TRUE(tookItUpWhileOpen);
    EXPECT_EQ(Sel().CurrentProfile, 3);
    EXPECT_FALSE(MouseLock::HeldHere());
}

TEST_F(MainWindow, CancelReturnsToTheWorkingFileWithoutTalkingToTheMouse) {
    MouseHoldsWorkingFile();
    OpenMainWindow();
    const QString shown = XValue();
    XUp()->click();
    EXPECT_NE(XValue(), shown);
    TakeLog();
    // The window is reached through the panel's parent, so this relies on the panel being a direct
    // child of the main window.
    static_cast<COrvane2Dlg*>(Sel().Panels.BasicInfo->parentWidget())->button(COrvane2Dlg::kCancel)->click();
    EXPECT_EQ(XValue(), shown);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MainWindow, EnterEscapeAndTheWindowManagersCloseLeaveTheWindowOpen) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    // A plain QDialog is rejected by Escape and presses its default button on Return or Enter, so
    // the window itself has to refuse these keys.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    }
    // close() returns false when the window refuses its close event; leaving goes through the
    // window's own button, as the next tests show.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindow, CloseWithChangesAsksAndNoWritesNothing) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    XUp()->click();
    TakeLog();
    const qint64 stamp = WorkingFileStamp();
    answers = {2};
    window.button(COrvane2Dlg::kClose)->click();
    EXPECT_EQ(boxes, QStringList{"Str_DataChange"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(WorkingFileStamp(), stamp);
}

TEST_F(MainWindow, CloseWithChangesAnsweredYesAppliesThem) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    window.show();
    XUp()->click();
    answers = {1};
    window.button(COrvane2Dlg::kClose)->click();
    EXPECT_EQ(boxes, QStringList{"Str_DataChange"});
    EXPECT_FALSE(window.isVisible());
    // Yes goes the whole way of an Apply: the mouse holds the edited image, not just the file.
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
}

TEST_F(MainWindow, ProfileChosenOnTheMouseSelectsItsTabAndIsSentBack) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    TakeLog();
    Mouse([](VirtualMouse& m) { m.ChooseProfile(3); });
    // The choice arrives through the event loop, so it is waited for and not checked at once.
    EXPECT_TRUE(Until([] { return Sel().CurrentProfile == 3; }));
    EXPECT_EQ(CheckedTabs(window), std::vector<int>{3});
    EXPECT_TRUE(Sent(TakeLog(), ControlReport(kSetActiveProfile, 3)));
}

TEST_F(MainWindow, InputThatIsNotTheManagedMousesProfileReportChangesNothing) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    TakeLog();
    // Each case spoils one thing in an input that would otherwise select profile 3: another
    // product, another vendor, no device name, a different first byte, a different second byte.
    const struct {
        QByteArray report;
        QString device;
    } cases[] = {
        {QByteArray::fromHex("0702030000000000"), QStringLiteral("VIRTUAL:VID_1209&PID_0003")},
        {QByteArray::fromHex("0702030000000000"), QStringLiteral("VIRTUAL:VID_120A&PID_0001")},
        {QByteArray::fromHex("0702030000000000"), QString()},
        {QByteArray::fromHex("0502030000000000"), QStringLiteral("VIRTUAL:VID_1209&PID_0001")},
        {QByteArray::fromHex("0701030000000000"), QStringLiteral("VIRTUAL:VID_1209&PID_0001")},
    };
    for (const auto& c : cases) window.OnRawInput(c.report, c.device);
    // Device and leading bytes are right here, but the third byte asks for profile 7, which the
    // model does not have.
    window.OnRawInput(QByteArray::fromHex("0702070000000000"), QStringLiteral("/dev/hidraw1#vid_1209&pid_0001"));
    // Lets queued reactions run first, so that a late selection or report would still be caught.
    QApplication::processEvents();
    EXPECT_EQ(Sel().CurrentProfile, 0) << "a profile beyond the model's is not selected either";
    EXPECT_TRUE(TakeLog().empty());
    // The counterpart that must work: third byte 01 selects profile 1, although the name is in
    // lower case and follows a device path.
    window.OnRawInput(QByteArray::fromHex("0702010000000000"), QStringLiteral("/dev/hidraw1#vid_1209&pid_0001"));
    EXPECT_TRUE(Until([] { return Sel().CurrentProfile == 1; })) << "names are compared in upper case";
}

}  // namespace

namespace {

// Takes the pages the desktop would open.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public slots:
    // Has to be a slot, because QDesktopServices calls its handler by name through the
    // meta-object.
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

TEST_F(MainWindow, AboutWritesTheProductInformationAndOpensTheAboutPage) {
    MouseHoldsWorkingFile();
    // The numbers are shown in hexadecimal without a prefix: 0x12 becomes HardWare "12" and 0x3c
    // becomes FirmWare "3c".
    Mouse([](VirtualMouse& m) { m.SetVersions(0x12, 0x3c); });
    QDir(Folder()).mkpath(QStringLiteral("Help/About"));
    for (const char* file : {"about.xml", "about.xsl", "help.css"})
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + "/Help/" + file,
                                Folder() + "/Help/" + file));
    QFile about(Folder() + QStringLiteral("/Help/About/file.xml"));
    ASSERT_TRUE(about.open(QIODevice::WriteOnly));
    // The attributes start out empty, so each value found later was filled in by pressing About.
    about.write(R"(<About><Mouse ProductName="" File="" FirmWare="" HardWare=""/></About>)");
    // Closing flushes the text before the window reads the file, and lets the same QFile be opened
    // again for reading below.
    about.close();
    OpenedPages pages;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "open");
    COrvane2Dlg& window = OpenMainWindow();
    window.button(COrvane2Dlg::kAbout)->click();
    window.button(COrvane2Dlg::kHelp)->click();
    // Removed while `pages` still exists, since the handler refers to that local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The rendered page comes from the data folder, where it was written; the guide is opened from
    // the program folder.
    EXPECT_EQ(pages.paths, (QStringList{StartupContext::Current().DataFolder + "/Help/about.html",
                                        StartupContext::Current().ProgramFolder + "/Help/help.xml"}));
    ASSERT_TRUE(about.open(QIODevice::ReadOnly));
    const QByteArray written = about.readAll();
    for (const char* part : {"ProductName=\"Orvane Talon\"", "File=\"2.01\"", "FirmWare=\"3c\"", "HardWare=\"12\""})
        EXPECT_TRUE(written.contains(part)) << part << " in " << written.toStdString();
    QFile rendered(Folder() + QStringLiteral("/Help/about.html"));
    ASSERT_TRUE(rendered.open(QIODevice::ReadOnly));
    const QByteArray html = rendered.readAll();
    for (const char* value : {">Orvane Talon<", ">3c<", ">12<"})
        EXPECT_TRUE(html.contains(value)) << value << " in " << html.toStdString();
}

// H opens the guide's page in the window's language where the program folder has
// one, and the whole guide, which is English, for English and for a language without one.
TEST_F(MainWindow, HelpOpensThePageOfTheWindowsLanguage) {
    MouseHoldsWorkingFile();
    // English gets a page of its own as well, so the English case shows that the whole guide is
    // preferred even then. The files stay empty, as only their presence counts.
    for (const char* language : {"German", "English"}) {
        QDir(Folder()).mkpath(QStringLiteral("Help/") + language);
        QFile page(Folder() + QStringLiteral("/Help/") + language + QStringLiteral("/applications.xml"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* language;
        const char* page;
    } cases[] = {{"German", "/Help/German/applications.xml"},
                 {"English", "/Help/help.xml"},
                 {"Klingon", "/Help/help.xml"}};
    for (const auto& c : cases) {
        // Set before the window is opened again, so that each round's window starts in that
        // language.
        StartupContext::Current().Language = QString::fromLatin1(c.language);
        OpenedPages pages;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "open");
        OpenMainWindow().button(COrvane2Dlg::kHelp)->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_EQ(pages.paths, QStringList{StartupContext::Current().ProgramFolder + QLatin1String(c.page)})
            << c.language;
    }
}

// The page is rendered by a module loaded when About is pressed; without it
// the unrendered page opens.
TEST_F(MainWindow, AboutWithoutItsRendererModuleOpensThePlainPage) {
    MouseHoldsWorkingFile();
    // Taken away before the window opens, so pressing About finds no module to load.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("/libOrvaneAbout.so")));
    OpenedPages pages;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "open");
    OpenMainWindow().button(COrvane2Dlg::kAbout)->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(pages.paths, QStringList{StartupContext::Current().ProgramFolder + "/Help/about.xml"});
}

TEST_F(MainWindow, DumpIsOfferedInDebugModeOnly) {
    MouseHoldsWorkingFile();
    // The window is not shown in this test, so isVisible would be false for every button; isHidden
    // tells whether the button itself was hidden.
    EXPECT_TRUE(OpenMainWindow().button(COrvane2Dlg::kDump)->isHidden());
    // Changed between two openings: the first window has already decided to hide its button.
    StartupContext::Current().DebugMode = true;
    COrvane2Dlg& window = OpenMainWindow();
    EXPECT_FALSE(window.button(COrvane2Dlg::kDump)->isHidden());
    window.button(COrvane2Dlg::kDump)->click();
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("/Profile_VID1209.dat")));
}

}  // namespace

#include "MainWindowTest.moc"

namespace {

// The follower, in another process, puts a library profile into profile 5 as
// PutLibraryProfile does: under the mouse's lock, the working file saved after.
void FollowerWritesProfileFive(uint8_t xRate) {
    const StartupContext& c = StartupContext::Current();
    NoSleep sleeper;
    // A record separate from the window's, as another process would have; the window's image is
    // not touched here and has to catch up by itself.
    const auto follower = DeviceRecord::Create(c.CreatePelmar, 0x1209, 0x0001, {});
    // A copy of the profile at index 1 serves as the library profile, with nothing but X_Rate
    // changed, so the new rate identifies it afterwards.
    std::vector<uint8_t> profile = ProfileRecordOf(follower->Image, follower->ButtonNum(), 1);
    profile[offsetof(ProfileHeader, X_Rate)] = xRate;
    PageTransfer transfer(c.Hid, sleeper, {});
    const DeviceCommands commands(c.Hid);
    // Profiles count from 0, so index 4 is profile 5.
    ASSERT_TRUE(PutLibraryProfile(*follower, transfer, commands, 4, profile).done);
}

// Reads the image of the given record, not the window's text, so it works for profiles that are
// not on screen; `p` counts from 0.
uint8_t XRateOf(const DeviceRecord& record, int p) {
    return ProfileHeaderOf(record.Image.data(), record.ButtonNum(), p)->X_Rate;
}

TEST_F(MainWindow, AProfileTheFollowerWroteIsShownAndNeverWrittenBackStale) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    FollowerWritesProfileFive(21);
    EXPECT_TRUE(Until([&] { return XRateOf(Record(), 4) == 21; })) << "the window takes what the follower wrote";
    // an edit of profile 1 applied afterwards leaves profile 5 as the follower wrote it
    XUp()->click();
    window.button(COrvane2Dlg::kApply)->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(' ')).toStdString();
    // Read through a new record and not the window's, so the check does not rest on what the
    // window has in memory.
    EXPECT_EQ(XRateOf(*DeviceRecord::Create(StartupContext::Current().CreatePelmar, 0x1209, 0x0001, {}), 4), 21);
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
}

TEST_F(MainWindow, AProfileEditedWhileTheFollowerWroteItIsAskedFor) {
    MouseHoldsWorkingFile();
    COrvane2Dlg& window = OpenMainWindow();
    // The same profile the follower is about to write, so that both changes meet in one place.
    window.button(COrvane2Dlg::kFirstTab + 4)->click();
    XUp()->click();  // an unapplied edit of profile 5
    const uint8_t edited = XRateOf(Record(), 4);
    FollowerWritesProfileFive(21);
    // Success means that Until runs out its full time limit, which gives the window every chance
    // to overwrite the edit wrongly.
    EXPECT_FALSE(Until([&] { return XRateOf(Record(), 4) != edited; })) << "the user's edit stays";
    answers = {2};  // take the mouse's profile
    window.button(COrvane2Dlg::kApply)->click();
    EXPECT_EQ(boxes, QStringList{"Str_ProfileChangedOutside"});
    // The edit is gone and the follower's rate stands, both in the record and, by the next check,
    // on the mouse.
    EXPECT_EQ(XRateOf(Record(), 4), 21);
    EXPECT_TRUE(MouseEqualsImage(Record(), sleeper));
}

}  // namespace
