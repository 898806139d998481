/*
 * Runs real Orvane2 processes against a temporary runtime folder and checks which one survives
 * when a second manager, or Wendrel's uninstall, meets a manager that is already running. The
 * fixture sets XDG_RUNTIME_DIR in the test process itself, so the programs it starts and the
 * marker functions the tests call directly resolve the same socket. A test starts a manager, polls
 * until its marker accepts a connection, and only then brings in the second party, because before
 * that there is nobody to hand over from. The manager binary is found through ORVANE_PROGRAM_DIR,
 * which has to be set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "InstanceHandOver.h"
#include "InstanceMarker.h"
#include "LocalSocket.h"
#include "MarkerFolder.h"
#include "TestApplication.h"

using namespace orvane;

namespace {

// Two real managers, with no mouse attached, sharing one runtime folder.
class HandOver : public testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_runtime.isValid());
        // This has to come before StartManager(), which copies the variable through
        // systemEnvironment().
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early with managers still running, so they are ended here
        // while the runtime folder still exists.
        for (auto& p : m_processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }

    // The returned reference stays valid when later calls grow m_processes, because the vector
    // moves only the unique_ptrs and not the QProcess objects.
    QProcess& StartManager(const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAMSEL_DEVICE"),
                   QStringLiteral("virtual:") + m_runtime.path() + "/no-mouse");
        process->setProcessEnvironment(env);
        process->start(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + QStringLiteral("/Orvane2"), arguments);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // recorded and the process is stored all the same.
        EXPECT_TRUE(process->waitForStarted());
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // False when there is no socket path and also when nobody listens on it. A successful probe is
    // a real connection, closed without sending a line.
    static bool MarkerAnswers() {
        const auto path = MarkerSocketPath();
        if (!path) return false;
        const int probe = ConnectLocalSocket(*path);
        if (probe >= 0) close(probe);
        return probe >= 0;
    }

    // Polls every 50 ms, so 10 seconds means up to 200 rounds. On success `done` is called once
    // more for the return value, so it must bear repeated calls.
    static bool Until(const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * 20 && !done(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        return done();
    }

private:
    QTemporaryDir m_runtime;
    // Declared after m_runtime and therefore destroyed before it, so the process objects are gone
    // before their folder is removed.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(HandOver, ANewManagerReplacesTheRunningOne) {
    QProcess& first = StartManager();
    ASSERT_TRUE(Until(MarkerAnswers, 10)) << "the first manager's marker";
    QProcess& second = StartManager();
    ASSERT_TRUE(first.waitForFinished(10000)) << "the first manager quits when asked";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // The first manager has ended by now, so a marker that answers can only belong to the second.
    EXPECT_TRUE(Until(MarkerAnswers, 10)) << "the second manager runs and holds the marker";
    EXPECT_EQ(second.state(), QProcess::Running);

    // The test process now plays the newcomer itself. Sleeping is enough as a wait, since the
    // manager serves its marker in a process of its own.
    EXPECT_EQ(HandOverRunningManager(MarkerRequest{}, [](int ms) { QThread::msleep(ulong(ms)); }),
              HandOverOutcome::GoOn);
    EXPECT_TRUE(second.waitForFinished(10000));
}

// A newcomer that asks for the application rules is shown them by the running
// manager and ends without a window of its own.
TEST_F(HandOver, ASecondStartForTheRulesLeavesTheRunningManager) {
    QProcess& first = StartManager();
    ASSERT_TRUE(Until(MarkerAnswers, 10)) << "the first manager's marker";
    QProcess& second = StartManager({QStringLiteral("--application-rules")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(MarkerAnswers());
}

// The install tool's uninstall closes a running manager, as it always did.
TEST_F(HandOver, WendrelsUninstallClosesTheRunningManager) {
    QProcess& manager = StartManager();
    ASSERT_TRUE(Until(MarkerAnswers, 10)) << "the manager's marker";
    // Wendrel in a program folder of its own, which its uninstall empties
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wendrel = folder.path() + QStringLiteral("/Wendrel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(WENDREL_BINARY), wendrel));
    QFile settings(folder.path() + QStringLiteral("/Setup.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    // No environment is set here, so Wendrel inherits XDG_RUNTIME_DIR from this process and looks
    // for the marker in the test's folder.
    QProcess uninstall;
    uninstall.start(wendrel, {QStringLiteral("Uninstall")});
    ASSERT_TRUE(uninstall.waitForFinished(10000));
    EXPECT_EQ(uninstall.exitCode(), 0);
    EXPECT_TRUE(manager.waitForFinished(10000)) << "the manager did not end";
    EXPECT_EQ(manager.exitCode(), 0);
    EXPECT_FALSE(MarkerAnswers());
}

TEST_F(HandOver, ANewManagerEndsSilentlyWhenTheRunningOneStays) {
    InstanceMarker stubborn([](const MarkerRequest&) { return InstanceMarker::Answer::None; });
    ASSERT_TRUE(stubborn.Create());
    QProcess& newcomer = StartManager();
    // This wait does not run the event loop, so whether or not the request gets read, the newcomer
    // receives no answer. The limit leaves room for the checks it makes before giving up.
    ASSERT_TRUE(newcomer.waitForFinished(15000));
    EXPECT_EQ(newcomer.exitCode(), 0);
    EXPECT_TRUE(newcomer.readAllStandardError().isEmpty());
    EXPECT_TRUE(stubborn.Exists());
}

}  // namespace
