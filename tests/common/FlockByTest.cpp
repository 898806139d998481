// An flock taken within a bounded wait: at once when free, after its holder
// lets go, EWOULDBLOCK when the holder keeps it past the deadline, and
// flock's own error for a descriptor that cannot be locked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "FlockBy.h"

using namespace orvane;
using Clock = std::chrono::steady_clock;

namespace {

class FlockBy : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "orvane-flock-XXXXXX";
        const int made = mkstemp(pattern.data());
        ASSERT_GE(made, 0);
        close(made);
        m_path = pattern;
        holder = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        waiter = open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_GE(waiter, 0);
    }
    void TearDown() override {
        close(holder);
        close(waiter);
        unlink(m_path.c_str());
    }

    int holder = -1, waiter = -1;

private:
    std::string m_path;
};

TEST_F(FlockBy, TakesAFreeLockEvenPastItsDeadline) { EXPECT_EQ(TakeFlockBy(waiter, Clock::now()), 0); }

TEST_F(FlockBy, GivesEwouldblockWhileTheHolderKeepsItPastTheDeadline) {
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(TakeFlockBy(waiter, Clock::now()), EWOULDBLOCK);
}

TEST_F(FlockBy, TakesTheLockOnceItsHolderLetsGo) {
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flock(holder, LOCK_UN);
    });
    EXPECT_EQ(TakeFlockBy(waiter, Clock::now() + std::chrono::seconds(60)), 0);
    release.join();
}

TEST_F(FlockBy, GivesFlocksErrorForADescriptorThatIsNone) { EXPECT_EQ(TakeFlockBy(-1, Clock::now()), EBADF); }

}  // namespace
