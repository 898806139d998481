/*
 * Gives each test a scratch program folder and a virtual mouse behind a local socket, then binds
 * the program's modules to both. The server runs on its own thread, while the dialogs and the
 * timer that plays the user share the test's thread. That timer can answer a dialog that blocks
 * the test because a modal dialog runs its own event loop, in which the timer keeps firing. Tests
 * fill the answer queues before the action that opens a dialog, then read what was shown and what
 * reached the mouse.
 */
#include "ManagerFixture.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <utility>

#include "CButtonST.h"
#include "CFunListDlg.h"
#include "CMessageDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "ModuleBinder.h"
#include "MouseLock.h"
#include "PageTransfer.h"
#include "Selection.h"
#include "StartupContext.h"
#include "TestApplication.h"

using namespace orvane;

namespace {

QString SourceFolder() { return qEnvironmentVariable("ORVANE_PROGRAM_DIR"); }

// Makes the target folder before copying, since QFile::copy creates no missing folders, and calls
// itself for each subfolder.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            CopyFolder(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

}  // namespace

void ManagerFixture::SetUp() {
    EnsureTestApplication();
    ASSERT_TRUE(m_folder.isValid() && m_runtime.isValid());
    // Set before the modules are bound, so that a runtime folder looked up from here on is this
    // test's own.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    for (const char* library : {"libTamsel.so", "libCaspel.so", "libCravel.so", "libOrvaneAbout.so"})
        ASSERT_TRUE(QFile::copy(SourceFolder() + QLatin1Char('/') + QLatin1String(library),
                                Folder() + QLatin1Char('/') + QLatin1String(library)));
    // Linked, not copied, so a write through them would land in the source folder. The model
    // folder below is a real copy that tests may change.
    for (const char* shared : {"Resource", "String"})
        ASSERT_TRUE(QFile::link(SourceFolder() + QLatin1Char('/') + QLatin1String(shared),
                                Folder() + QLatin1Char('/') + QLatin1String(shared)));
    CopyFolder(SourceFolder() + QStringLiteral("/Database/VID1209_PID0001"), ModelFolder());

    const std::string socket = m_runtime.path().toStdString() + "/vmouse.sock";
    m_server = std::make_unique<VirtualMouseServer>(m_mouse, socket, std::nullopt);
    std::string error;
    // A failed assertion leaves SetUp at once, so listening comes before the thread starts.
    // TearDown still runs then, which is why it checks the server and the thread first.
    ASSERT_TRUE(m_server->Listen(error)) << error;
    m_serving = std::thread([this] { m_server->Run(); });
    qputenv("TAMSEL_DEVICE", QByteArray("virtual:") + QByteArray::fromStdString(socket));

    StartupContext& context = StartupContext::Current();
    // The context and the selection are shared by the whole process, so what an earlier test left
    // in them is cleared before binding.
    context.Reset();
    Selection::Current().Reset();
    QStringList messages;
    ASSERT_TRUE(BindModules(context, Folder(), [&](const QString& text) { messages << text; }))
        << messages.join(u'|').toStdString();
    context.ShareWithSkin();

    m_user = std::make_unique<QTimer>();
    QObject::connect(m_user.get(), &QTimer::timeout, [this] { AnswerBoxes(); });
    m_user->start(5);
}

// The order matters: the timer goes first so that it answers nothing during the teardown, and the
// window goes before the selection and context it was given by reference. Stop() precedes join(),
// which waits for Run() to return.
void ManagerFixture::TearDown() {
    m_user.reset();
    m_window.reset();
    Selection::Current().Reset();
    StartupContext::Current().Reset();
    if (m_server) m_server->Stop();
    if (m_serving.joinable()) m_serving.join();
    // Moves out of the scratch folder, should it be the current one, before the fixture's
    // destructor removes it.
    QDir::setCurrent(QDir::tempPath());
}

// Handles at most one dialog per tick, the active modal one. Menus are told apart first, then
// other dialogs that have a step waiting, then message boxes.
void ManagerFixture::AnswerBoxes() {
    if (userAway) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && qobject_cast<CFunListDlg*>(modal)) return AnswerMenu(modal);
    auto* box = qobject_cast<CMessageDlg*>(modal);
    if (modal && modal->isVisible() && !box && !dialogSteps.empty()) {
        // Taken off the queue before it runs, so a tick during the step cannot start the same step
        // again.
        const auto step = std::move(dialogSteps.front());
        dialogSteps.pop_front();
        return step(modal);
    }
    if (!box || !box->isVisible()) return;
    // Emptied before the call, so the hook runs once even if it lets the event loop deliver
    // another tick.
    if (whileBoxOpen) std::exchange(whileBoxOpen, {})();
    boxes << box->m_pszMessageKey;
    boxDetails << box->m_szDetail;
    int answer = 1;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    box->done(answer);
}

// The cast is unchecked; AnswerBoxes has already established that the dialog is a CFunListDlg.
void ManagerFixture::AnswerMenu(QWidget* modal) {
    auto* menu = static_cast<CFunListDlg*>(modal);
    const int pick = menuPicks.empty() ? kMenuClose : menuPicks.front();
    if (!menuPicks.empty()) menuPicks.pop_front();
    if (pick == kMenuClose) {
        menu->button(CFunListDlg::kClose)->click();
    } else if (pick == kMenuEnter) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    } else {
        // as a click on the entry's row would
        CTransparentListBox* entries = menu->list(CFunListDlg::kList);
        entries->SetCurSel(pick);
        emit entries->selectionChanged();
    }
}

void ManagerFixture::MouseHoldsWorkingFile() {
    const StartupContext& context = StartupContext::Current();
    auto record = DeviceRecord::Create(context.CreatePelmar, kMouse.vendor, kMouse.product, context.Dumps());
    // With every change flag set, WriteChangedPages sends the whole record and not just edited
    // pages.
    record->SetAllChangeFlags();
    PageTransfer transfer(context.Hid, sleeper, context.Dumps());
    ASSERT_TRUE(transfer.WriteChangedPages(*record));
    // Drops the reports of this preparation, so a later TakeLog() shows just what the test caused.
    TakeLog();
}

void ManagerFixture::MouseHoldsAnotherXRate() {
    const StartupContext& c = StartupContext::Current();
    auto other = DeviceRecord::Create(c.CreatePelmar, kMouse.vendor, kMouse.product, c.Dumps());
    // The profile index counts from zero, so 1 is profile 2. Unlike MouseHoldsWorkingFile, this
    // method leaves its writes in the log.
    ProfileHeaderOf(other->Image.data(), other->ButtonNum(), 1)->X_Rate = 17;
    other->SetAllChangeFlags();
    ASSERT_TRUE(PageTransfer(c.Hid, sleeper, c.Dumps()).WriteChangedPages(*other));
}

// The reference holds until DestroyMainWindow, TearDown or the next call, which builds the new
// window before the old one is destroyed.
COrvane2Dlg& ManagerFixture::OpenMainWindow() {
    m_window = std::make_unique<COrvane2Dlg>(StartupContext::Current(), Selection::Current(), sleeper);
    m_window->OnInitDialog();
    return *m_window;
}

void ManagerFixture::DestroyMainWindow() { m_window.reset(); }

std::vector<ReportLogEntry> ManagerFixture::TakeLog() {
    return Mouse([](VirtualMouse& m) {
        auto log = m.Log();
        m.ClearLog();
        return log;
    });
}

QByteArray ManagerFixture::WorkingFile() const {
    QFile f(ModelFolder() + QStringLiteral("/__working.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Modification time in nanoseconds, or -1 if the file cannot be examined: 2 s and 5 ns give
// 2000000005. It can reveal a rewrite that left the bytes the same.
qint64 ManagerFixture::WorkingFileStamp() const {
    struct stat st {};
    const QByteArray path = QFile::encodeName(ModelFolder() + QStringLiteral("/__working.xml"));
    if (stat(path.constData(), &st) != 0) return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

DeviceRecord& ManagerFixture::Record() const { return *Selection::Current().Record(); }

bool ManagerFixture::Until(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return done();
}

void ManagerFixture::HoldMouseElsewhere(QProcess& other) {
    // With --no-fork, flock turns into the sleep command instead of starting a child, so the
    // process that `other` controls is the lock's holder.
    other.start(QStringLiteral("flock"),
                {QStringLiteral("--no-fork"),
                 QString::fromStdString(orvane::MouseLock::VirtualMouseLockFile().value().string()),
                 QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    std::string whyNot;
    // A started process may not have the lock yet, so this probes without waiting until the mouse
    // is refused.
    ASSERT_TRUE(Until([&] {
        return !orvane::MouseLock::Acquire(kMouse, "test", std::chrono::milliseconds(0), whyNot);
    })) << "the other process never took the mouse";
}
