/*
 * Exercises the marker socket from both ends inside one process. InstanceMarker serves requests
 * through a callback whose return value is the answer, while HandOverRunningManager plays the
 * newcomer and calls the wait function it is given between its checks. Both share one thread, so
 * the marker can read a request only while that wait runs the event loop. For the same reason the
 * `waits` counter tells how long the newcomer was patient. Each test has its own runtime folder.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "TestApplication.h"
#include "InstanceHandOver.h"
#include "InstanceMarker.h"
#include "LocalSocket.h"
#include "MarkerFolder.h"

using namespace orvane;

namespace {

class Marker : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        // Set again for each test, so a test that changes the variable does not affect the next
        // one.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    // Only builds the name. The folder itself comes into being when MarkerSocketPath() is called.
    std::string Folder() const { return m_runtime.path().toStdString() + "/Orvane2"; }

    // Waits as the newcomer does, while this process's marker keeps serving.
    std::function<void(int)> ServingWait() {
        // Lasts a tenth of the time asked for, so a 500 ms wait takes about 50 ms here. The
        // function captures the fixture and must not outlive it.
        return [this](int ms) {
            ++waits;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms / 10) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        };
    }

    int waits = 0;

private:
    QTemporaryDir m_runtime;
};

// MarkerSocketPath() is called three times because it has to judge the folder anew on each call,
// not just when it creates it.
TEST_F(Marker, FolderIsPrivateAndRefusedOtherwise) {
    const auto path = MarkerSocketPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, Folder() + "/Orvane2_Manager");
    struct stat st {};
    ASSERT_EQ(stat(Folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // 0755 lets group and others read and enter, which is enough for an existing folder to be
    // refused.
    chmod(Folder().c_str(), 0755);
    EXPECT_FALSE(MarkerSocketPath().has_value()) << "a folder others can enter";
    // rmdir succeeds only on an empty folder, which it still is because no marker was created. If
    // it failed, the symlink below would fail too and the ASSERT would show it.
    rmdir(Folder().c_str());
    ASSERT_EQ(symlink("/tmp", Folder().c_str()), 0);
    EXPECT_FALSE(MarkerSocketPath().has_value()) << "a link to another folder";
}

// The fallback name carries the effective user id, for example /tmp/Orvane2-1000 for user 1000,
// which keeps users apart in the shared folder.
TEST_F(Marker, RelativeRuntimeFolderFallsBackToTmp) {
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(PrivateRuntimeFolder().value_or(""), "/tmp/Orvane2-" + std::to_string(geteuid()));
}

using Answer = InstanceMarker::Answer;

// A default request has the kind Open.
const MarkerRequest kPlainStart{};
const MarkerRequest kQuit = [] {
    MarkerRequest quit;
    quit.kind = MarkerRequest::Kind::Quit;
    return quit;
}();

// With no socket to connect to, the answer is known before the first wait.
TEST_F(Marker, NewcomerStartsAtOnceWhenNoManagerRuns) {
    EXPECT_EQ(HandOverRunningManager(kPlainStart, ServingWait()), HandOverOutcome::GoOn);
    EXPECT_EQ(waits, 0);
}

TEST_F(Marker, RunningManagerQuitsAndTheNewcomerGoesOn) {
    int requests = 0;
    InstanceMarker marker([&](const MarkerRequest&) {
        ++requests;
        // The marker goes away inside its own callback, so the newcomer's next check finds no
        // socket and it goes on. Capturing `marker` in its own initializer works because the
        // callback runs only after Create().
        marker.Destroy();
        return Answer::Quitting;
    });
    ASSERT_TRUE(marker.Create());
    EXPECT_EQ(HandOverRunningManager(kPlainStart, ServingWait()), HandOverOutcome::GoOn);
    EXPECT_EQ(requests, 1);
    EXPECT_GE(waits, 1);
    EXPECT_FALSE(marker.Exists());
}

// The running manager stays and shows itself: the newcomer ends at its answer,
// and the manager learnt what was asked for and the newcomer's activation token.
TEST_F(Marker, RunningManagerThatShowsItselfEndsTheNewcomer) {
    std::vector<MarkerRequest> seen;
    InstanceMarker marker([&](const MarkerRequest& request) {
        seen.push_back(request);
        return Answer::Raised;
    });
    ASSERT_TRUE(marker.Create());
    MarkerRequest rules;
    rules.rules = true;
    rules.activationToken = "kwin-4711_TIME123";
    EXPECT_EQ(HandOverRunningManager(rules, ServingWait()), HandOverOutcome::Raised);
    // The request is read and answered during the first wait, and the Raised answer ends the
    // hand-over without another one.
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, MarkerRequest::Kind::Open);
    EXPECT_TRUE(seen[0].rules);
    EXPECT_EQ(seen[0].activationToken, "kwin-4711_TIME123");
    EXPECT_TRUE(marker.Exists());
}

// A manager older than the open request closes the connection without a word:
// it is asked to quit, as every manager before it was.
TEST_F(Marker, ManagerThatKnowsOnlyQuitIsAskedToQuit) {
    std::vector<MarkerRequest::Kind> seen;
    InstanceMarker marker([&](const MarkerRequest& request) {
        seen.push_back(request.kind);
        // Giving no answer to Open makes the newcomer fall back to Quit, which is why two requests
        // are seen, in this order.
        if (request.kind != MarkerRequest::Kind::Quit) return Answer::None;
        marker.Destroy();
        return Answer::Quitting;
    });
    ASSERT_TRUE(marker.Create());
    EXPECT_EQ(HandOverRunningManager(kPlainStart, ServingWait()), HandOverOutcome::GoOn);
    EXPECT_EQ(seen, (std::vector{MarkerRequest::Kind::Open, MarkerRequest::Kind::Quit}));
    EXPECT_FALSE(marker.Exists());
}

// The install tool's request, as Wendrel writes it, reaches the manager as quit.
TEST_F(Marker, TheInstallToolsQuitRequestIsTakenAndAnswered) {
    std::vector<MarkerRequest::Kind> seen;
    InstanceMarker marker([&](const MarkerRequest& request) {
        seen.push_back(request.kind);
        return Answer::Quitting;
    });
    ASSERT_TRUE(marker.Create());
    const int fd = ConnectLocalSocket(*MarkerSocketPath());
    ASSERT_GE(fd, 0);
    // Sends the raw bytes instead of using MarkerRequest, so the test holds the wire format
    // itself. MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would
    // end the test program.
    ASSERT_EQ(send(fd, "QUIT\n", 5, MSG_NOSIGNAL), 5);
    char answer[16] = {};
    ssize_t got = -1;
    // This thread also serves the marker, so recv must not block. It gives -1 until something
    // arrives, and 0 would mean the connection was closed without an answer.
    for (int i = 0; i < 1000 && got < 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        got = recv(fd, answer, sizeof answer - 1, MSG_DONTWAIT);
    }
    close(fd);
    // Without the max, a -1 would become a huge length. This way a missing answer compares as an
    // empty string.
    EXPECT_EQ(std::string(answer, size_t(std::max<ssize_t>(got, 0))), "QUITTING\n");
    EXPECT_EQ(seen, std::vector{MarkerRequest::Kind::Quit});
}

TEST_F(Marker, NewcomerGivesUpAfterTenChecksWhenTheManagerStays) {
    int requests = 0;
    InstanceMarker marker([&](const MarkerRequest&) {
        ++requests;
        return Answer::None;
    });
    ASSERT_TRUE(marker.Create());
    EXPECT_EQ(HandOverRunningManager(kQuit, ServingWait()),
              HandOverOutcome::GaveUp);
    EXPECT_EQ(waits, 10);
    // An unanswered Quit is not sent again: the remaining checks only look whether the manager is
    // still there.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(marker.Exists());
}

// A manager too busy to read the request for five seconds counts as staying.
TEST_F(Marker, NewcomerGivesUpOnAManagerThatNeverAnswers) {
    InstanceMarker marker([](const MarkerRequest&) { return Answer::Raised; });
    ASSERT_TRUE(marker.Create());
    // This wait counts but runs no events, so the marker never reads the request and its Raised
    // answer is never given.
    EXPECT_EQ(HandOverRunningManager(kPlainStart, [this](int) { ++waits; }), HandOverOutcome::GaveUp);
    EXPECT_EQ(waits, 10);
}

// A manager that took the request may still be finishing its device work: the
// newcomer waits past ten checks while the manager keeps answering.
TEST_F(Marker, NewcomerWaitsForAManagerThatTookTheRequest) {
    int requests = 0;
    InstanceMarker marker([&](const MarkerRequest&) {
        ++requests;
        return Answer::Quitting;
    });
    ASSERT_TRUE(marker.Create());
    const auto serve = ServingWait();
    EXPECT_EQ(HandOverRunningManager(kPlainStart,
                                     [&](int ms) {
                                         serve(ms);
                                         // Destroyed at the end of the 25th wait, so the next
                                         // check succeeds and the count stays at 25.
                                         if (waits == 25) marker.Destroy();
                                     }),
              HandOverOutcome::GoOn);
    EXPECT_EQ(waits, 25);
    // The newcomer keeps asking while it waits, and each Quitting answer shows that the manager is
    // still alive.
    EXPECT_GT(requests, 10);
}

// A manager that took the request and then stops answering (hung) counts as staying.
TEST_F(Marker, NewcomerGivesUpOnAManagerThatNoLongerAnswers) {
    int requests = 0;
    InstanceMarker marker([&](const MarkerRequest&) { return ++requests == 1 ? Answer::Quitting : Answer::None; });
    ASSERT_TRUE(marker.Create());
    EXPECT_EQ(HandOverRunningManager(kQuit, ServingWait()),
              HandOverOutcome::GaveUp);
    // The first wait brings the Quitting answer, and then ten checks without an answer use up the
    // newcomer's patience.
    EXPECT_EQ(waits, 1 + 10);
    EXPECT_TRUE(marker.Exists());
}

TEST_F(Marker, StaleSocketFileIsReplaced) {
    {
        InstanceMarker first([](const MarkerRequest&) { return Answer::None; });
        ASSERT_TRUE(first.Create());
        // leave the socket file behind as a crashed manager would
        const std::string stale = *MarkerSocketPath();
        const std::string kept = stale + ".kept";
        // A second hard link keeps the socket file alive when Destroy() removes the first name.
        // Renaming it back leaves a file at the marker's path with no listener behind it.
        ASSERT_EQ(link(stale.c_str(), kept.c_str()), 0);
        first.Destroy();
        ASSERT_EQ(rename(kept.c_str(), stale.c_str()), 0);
    }
    InstanceMarker second([](const MarkerRequest&) { return Answer::None; });
    // Binding to a path that already exists fails, so Create() has to clear the dead file away
    // first.
    EXPECT_TRUE(second.Create());
}

}  // namespace
