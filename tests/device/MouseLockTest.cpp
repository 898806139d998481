/*
 * Checks that one writer at a time holds a mouse, how long others wait, and what a new holder
 * learns about the one before it. The lock's path follows from the TAMSEL_DEVICE variable or,
 * without it, from the device address, so the fixture points the variable into a folder of its
 * own. A further test replays the reports that complete a transfer cut off by a dead holder.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "InterruptedTransfer.h"
#include "MouseLock.h"
#include "RecordingHid.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr DeviceAddress kModel{0x1209, 0x0001};

// Each test locks a virtual mouse's socket of its own.
class MouseLockTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("mouse-lock-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("TAMSEL_DEVICE", ("virtual:" + (m_folder / "mouse").string()).c_str(), 1);
    }
    // Environment variables belong to the whole process, so a value left behind would reach the
    // tests that run after this one.
    void TearDown() override {
        unsetenv("TAMSEL_DEVICE");
        unsetenv("ORVANE_MOUSE_WAIT");
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};

TEST_F(MouseLockTest, ASecondWriterWaitsForTheFirstAndThenGetsTheMouse) {
    std::string whyNot;
    // A wait of 0 ms makes Acquire give its answer at once instead of waiting for a holder to let
    // go.
    auto first = MouseLock::Acquire(kModel, "first", 0ms, whyNot);
    ASSERT_TRUE(first) << whyNot;
    auto second = std::async(std::launch::async, [&] {
        std::string why;
        return MouseLock::Acquire(kModel, "second", 10s, why).has_value();
    });
    // Still not ready after 300 ms means the second writer is blocked, although it is a thread of
    // the same process. Only the reset below lets it go on.
    EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout);
    first.reset();
    // The second lock is a temporary inside the lambda and is released before the result becomes
    // available, so the third attempt can succeed without waiting.
    EXPECT_TRUE(second.get());
    const auto third = MouseLock::Acquire(kModel, "third", 0ms, whyNot);
    ASSERT_TRUE(third) << whyNot;
    EXPECT_FALSE(third->HolderDied()) << "the holders before let go cleanly";
}

TEST_F(MouseLockTest, AWaitThatRunsOutNamesTheHolder) {
    std::string whyNot;
    const auto holder = MouseLock::Acquire(kModel, "orvanectl write-all", 0ms, whyNot);
    ASSERT_TRUE(holder) << whyNot;
    EXPECT_FALSE(MouseLock::Acquire(kModel, "Orvane2 Apply", 100ms, whyNot));
    EXPECT_EQ(whyNot, "the mouse is busy: orvanectl write-all (process " + std::to_string(getpid()) + ") holds it");
}

TEST_F(MouseLockTest, AHolderThatDiesLetsGoAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit so that it does not run the exit handlers and buffered output
    // it copied from the test process.
    if (child == 0) {
        std::string whyNot;
        auto lock = MouseLock::Acquire(kModel, "child", 0ms, whyNot);
        if (!lock) _exit(1);
        pause();
        _exit(0);
    }
    std::string whyNot;
    // the child holds it once a try without waiting fails
    for (int i = 0; i < 500 && MouseLock::Acquire(kModel, "parent", 0ms, whyNot); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_THAT(whyNot, HasSubstr("child"));
    // SIGKILL cannot be caught, so no destructor in the child releases the lock. Waiting for the
    // child makes sure it is gone before the next attempt, which does not wait.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const auto lock = MouseLock::Acquire(kModel, "parent", 0ms, whyNot);
    ASSERT_TRUE(lock) << whyNot;
    EXPECT_TRUE(lock->HolderDied());
}

// The segment a dead holder may have left open takes at most a segment's worth
// of data reports, each after its pause, the first after the longest pause.
TEST(InterruptedTransferTest, FillsASegmentWithEmptyReportsAtTheProtocolsPace) {
    test::RecordingHid hid;
    FinishInterruptedTransfer(hid.EntryPoints(), kModel, hid);
    // One opening pause, then a report and a pause for each data report of a segment. Report i is
    // therefore event 1 + 2i and its pause event 2 + 2i.
    ASSERT_EQ(hid.events.size(), size_t(1 + 2 * kDataReportsPerSegment));
    EXPECT_EQ(hid.events[0].kind, test::RecordingHid::Event::Pause);
    EXPECT_EQ(hid.events[0].ms, kFirstSegmentHeaderPauseMs);
    for (int i = 0; i < kDataReportsPerSegment; ++i) {
        const auto& sent = hid.events[size_t(1 + 2 * i)];
        EXPECT_EQ(sent.kind, test::RecordingHid::Event::Set);
        EXPECT_EQ(sent.report, (Report{kReportId}));
        EXPECT_EQ(hid.events[size_t(2 + 2 * i)].ms, kReportPauseMs);
    }
}

TEST_F(MouseLockTest, MiceOfOtherSocketsOrModelsHaveLocksOfTheirOwn) {
    // With a virtual device the lock file lies beside the socket. Without one its name carries the
    // vendor and product IDs in four hex digits, so another product gets another path.
    EXPECT_EQ(MouseLock::PathFor(kModel), m_folder / "mouse.lock");
    unsetenv("TAMSEL_DEVICE");
    const auto real = MouseLock::PathFor(kModel);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->filename(), "mouse-1209-0001.lock");
    EXPECT_NE(MouseLock::PathFor({0x1209, 0x0003}), real);
}

TEST(MouseLockWaitTest, OnlyAWholeNumberOfSecondsChangesTheWait) {
    // Zero is a valid value and means no waiting. An empty text, a sign, a unit or a number too
    // large for 64 bits leaves the default in place.
    const struct {
        const char* value;
        std::chrono::milliseconds wait;
    } cases[] = {{nullptr, MouseLock::kDefaultWait}, {"5", 5s},  {"0", 0s}, {"", MouseLock::kDefaultWait},
                 {"-1", MouseLock::kDefaultWait},    {"2s", MouseLock::kDefaultWait},
                 {"99999999999999999999", MouseLock::kDefaultWait}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("ORVANE_MOUSE_WAIT", c.value, 1);
        else
            unsetenv("ORVANE_MOUSE_WAIT");
        EXPECT_EQ(MouseLock::ConfiguredWait(), c.wait) << (c.value ? c.value : "unset");
    }
    unsetenv("ORVANE_MOUSE_WAIT");
}

}  // namespace
}  // namespace orvane
