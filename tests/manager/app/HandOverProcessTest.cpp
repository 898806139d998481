#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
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
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override {
        for (auto& p : m_processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }

    QProcess& StartManager() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAMSEL_DEVICE"),
                   QStringLiteral("virtual:") + m_runtime.path() + "/no-mouse");
        process->setProcessEnvironment(env);
        process->start(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + QStringLiteral("/Orvane2"), {});
        EXPECT_TRUE(process->waitForStarted());
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    static bool MarkerAnswers() {
        const auto path = MarkerSocketPath();
        if (!path) return false;
        const int probe = ConnectLocalSocket(*path);
        if (probe >= 0) close(probe);
        return probe >= 0;
    }

    static bool Until(const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * 20 && !done(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        return done();
    }

private:
    QTemporaryDir m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(HandOver, ANewManagerReplacesTheRunningOne) {
    QProcess& first = StartManager();
    ASSERT_TRUE(Until(MarkerAnswers, 10)) << "the first manager's marker";
    QProcess& second = StartManager();
    ASSERT_TRUE(first.waitForFinished(10000)) << "the first manager quits when asked";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(Until(MarkerAnswers, 10)) << "the second manager runs and holds the marker";
    EXPECT_EQ(second.state(), QProcess::Running);

    EXPECT_TRUE(HandOverRunningManager([](int ms) { QThread::msleep(ulong(ms)); }));
    EXPECT_TRUE(second.waitForFinished(10000));
}

TEST_F(HandOver, ANewManagerEndsSilentlyWhenTheRunningOneStays) {
    InstanceMarker stubborn([] { return false; });
    ASSERT_TRUE(stubborn.Create());
    QProcess& newcomer = StartManager();
    ASSERT_TRUE(newcomer.waitForFinished(15000));
    EXPECT_EQ(newcomer.exitCode(), 0);
    EXPECT_TRUE(newcomer.readAllStandardError().isEmpty());
    EXPECT_TRUE(stubborn.Exists());
}

}  // namespace
