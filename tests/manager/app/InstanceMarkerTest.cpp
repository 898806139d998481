#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "TestApplication.h"
#include "InstanceHandOver.h"
#include "InstanceMarker.h"
#include "MarkerFolder.h"

using namespace orvane;

namespace {

class Marker : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    std::string Folder() const { return m_runtime.path().toStdString() + "/Orvane2"; }

    // Waits as the newcomer does, while this process's marker keeps serving.
    std::function<void(int)> ServingWait() {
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

TEST_F(Marker, FolderIsPrivateAndRefusedOtherwise) {
    const auto path = MarkerSocketPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, Folder() + "/Orvane2_Manager");
    struct stat st {};
    ASSERT_EQ(stat(Folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    chmod(Folder().c_str(), 0755);
    EXPECT_FALSE(MarkerSocketPath().has_value()) << "a folder others can enter";
    rmdir(Folder().c_str());
    ASSERT_EQ(symlink("/tmp", Folder().c_str()), 0);
    EXPECT_FALSE(MarkerSocketPath().has_value()) << "a link to another folder";
}

TEST_F(Marker, RelativeRuntimeFolderFallsBackToTmp) {
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(PrivateRuntimeFolder().value_or(""), "/tmp/Orvane2-" + std::to_string(geteuid()));
}

TEST_F(Marker, NewcomerStartsAtOnceWhenNoManagerRuns) {
    EXPECT_TRUE(HandOverRunningManager(ServingWait()));
    EXPECT_EQ(waits, 0);
}

TEST_F(Marker, RunningManagerQuitsAndTheNewcomerGoesOn) {
    int quitRequests = 0;
    InstanceMarker marker([&] {
        ++quitRequests;
        marker.Destroy();
        return true;
    });
    ASSERT_TRUE(marker.Create());
    EXPECT_TRUE(HandOverRunningManager(ServingWait()));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_GE(waits, 1);
    EXPECT_FALSE(marker.Exists());
}

TEST_F(Marker, NewcomerGivesUpAfterTenChecksWhenTheManagerStays) {
    int quitRequests = 0;
    InstanceMarker marker([&] {
        ++quitRequests;
        return false;
    });
    ASSERT_TRUE(marker.Create());
    EXPECT_FALSE(HandOverRunningManager(ServingWait()));
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(marker.Exists());
}

// A manager that took the request may still be finishing its device work: the
// newcomer waits past ten checks while the manager keeps answering.
TEST_F(Marker, NewcomerWaitsForAManagerThatTookTheRequest) {
    int quitRequests = 0;
    InstanceMarker marker([&] {
        ++quitRequests;
        return true;
    });
    ASSERT_TRUE(marker.Create());
    const auto serve = ServingWait();
    EXPECT_TRUE(HandOverRunningManager([&](int ms) {
        serve(ms);
        if (waits == 25) marker.Destroy();
    }));
    EXPECT_EQ(waits, 25);
    EXPECT_GT(quitRequests, 10);
}

// A manager that took the request and then stops answering (hung) counts as staying.
TEST_F(Marker, NewcomerGivesUpOnAManagerThatNoLongerAnswers) {
    int quitRequests = 0;
    InstanceMarker marker([&] { return ++quitRequests == 1; });
    ASSERT_TRUE(marker.Create());
    EXPECT_FALSE(HandOverRunningManager(ServingWait()));
    EXPECT_EQ(waits, 1 + 10);
    EXPECT_TRUE(marker.Exists());
}

TEST_F(Marker, StaleSocketFileIsReplaced) {
    {
        InstanceMarker first([] { return false; });
        ASSERT_TRUE(first.Create());
        // leave the socket file behind as a crashed manager would
        const std::string stale = *MarkerSocketPath();
        const std::string kept = stale + ".kept";
        ASSERT_EQ(link(stale.c_str(), kept.c_str()), 0);
        first.Destroy();
        ASSERT_EQ(rename(kept.c_str(), stale.c_str()), 0);
    }
    InstanceMarker second([] { return false; });
    EXPECT_TRUE(second.Create());
}

}  // namespace
