// Rewrites of one INI file take turns on a lock file only its user can open,
// and a turn that does not come within the wait ends in an error, not a hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "FileTurn.h"
#include "HoldingProcess.h"
#include "IniFileWriter.h"
#include "OtherAccount.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orvane::FileTurn;
using orvane::IniFileWriter;

namespace {

class FileTurnTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the new name over the X's, so the pattern has to be a writable array. It
        // makes the folder with mode 0700; the wider mode set below lets an open as nobody fail on
        // the lock file itself, not on the folder.
        char pattern[] = "/tmp/orvane-turn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // a folder others may enter and read, as a home folder often is
        chmod(folder.c_str(), 0755);
        file = folder / "Follow.ini";
        std::ofstream(file) << "[Follow]\nOtherwise=keep\n";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Text() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes Otherwise=2 with the wait given; the error, or empty.
    std::future<std::string> WriteLater(std::chrono::milliseconds wait) const {
        // Run on its own thread so that a test can bound the wait with wait_for. The future waits
        // for that thread when destroyed, so the fixture outlives the write.
        return std::async(std::launch::async, [this, wait] {
            return IniFileWriter(file, wait).write("Follow", "Otherwise", "2");
        });
    }

    fs::path folder;
    fs::path file;
};

TEST_F(FileTurnTest, ATurnHeldElsewhereEndsTheWriteWithAnErrorAfterTheWait) {
    // The holder has to be a separate process: its end, not a release in code, is what gives the
    // turn back.
    orvane::test::HoldingProcess holder([&] {
        std::string whyNot;
        // kept to the child's end
        static const std::optional<FileTurn> turn = FileTurn::Take(file, 0ms, whyNot);
        return turn.has_value();
    });
    ASSERT_TRUE(holder.Holds()) << "the other program never took its turn";
    const fs::path lockFile = FileTurn::LockFileOf(file);
    auto write = WriteLater(300ms);
    // 60 seconds is far above the 300 ms wait, so a slow machine passes and only a hang fails.
    ASSERT_EQ(write.wait_for(60s), std::future_status::ready) << "the write hung";
    EXPECT_EQ(write.get(), "another program is changing it (it holds " + lockFile.string() + ")");
    EXPECT_EQ(Text(), "[Follow]\nOtherwise=keep\n");
    holder.End();
    EXPECT_EQ(WriteLater(0ms).get(), "") << "the turn of a program that died stays taken";
    EXPECT_EQ(Text(), "[Follow]\nOtherwise=2\n");
    EXPECT_FALSE(fs::exists(lockFile)) << "the lock file is left in the folder";
}

TEST_F(FileTurnTest, NobodyCanNeitherHoldTheTurnNorStopAWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as nobody";
    // the folder's lock, which any account that may read the folder could hold
    orvane::test::HoldingProcess folderHolder([&] {
        // The descriptor stays open after the lambda returns, as closing it would drop the lock;
        // the child's end releases it.
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 && flock(fd, LOCK_EX) == 0;
    });
    ASSERT_TRUE(folderHolder.Holds());
    auto write = WriteLater(5s);
    const bool ended = write.wait_for(60s) == std::future_status::ready;
    // Ended before the assertion: if the write did hang on this lock, leaving the test would wait
    // in the future's destructor for a write that only the holder's end can free.
    folderHolder.End();
    ASSERT_TRUE(ended) << "a lock on the folder stopped the write";
    EXPECT_EQ(write.get(), "");

    std::string whyNot;
    const auto turn = FileTurn::Take(file, 0ms, whyNot);
    ASSERT_TRUE(turn) << whyNot;
    const fs::path lockFile = FileTurn::LockFileOf(file);
    struct stat status {};
    ASSERT_EQ(lstat(lockFile.c_str(), &status), 0);
    // The mask 07777 takes in the setuid, setgid and sticky bits, so the mode has to be exactly
    // read and write for the owner.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_FALSE(orvane::test::AsNobody([&] {
        return open(lockFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) >= 0;
    })) << "nobody opened the lock file";
}

TEST_F(FileTurnTest, ALockFileThatIsALinkOrAnotherUsersIsRefused) {
    const fs::path lockFile = FileTurn::LockFileOf(file);
    const fs::path elsewhere = folder / "elsewhere";
    // The target exists and belongs to the same user, so opening through the link would work; the
    // refusal comes from the link alone.
    std::ofstream(elsewhere) << "";
    fs::create_symlink(elsewhere, lockFile);
    std::string whyNot;
    EXPECT_FALSE(FileTurn::Take(file, 0ms, whyNot));
    EXPECT_EQ(whyNot, "its lock file " + lockFile.string() + " is a symbolic link");
    fs::remove(lockFile);
    // Giving a file to another user needs root; without it the test ends here, judged on its first
    // half.
    if (geteuid() != 0) return;
    std::ofstream(lockFile) << "";
    ASSERT_EQ(chown(lockFile.c_str(), orvane::test::kNobody, orvane::test::kNoGroup), 0);
    EXPECT_FALSE(FileTurn::Take(file, 0ms, whyNot));
    EXPECT_EQ(whyNot, "its lock file " + lockFile.string() + " belongs to another user");
    EXPECT_EQ(IniFileWriter(file, 0ms).write("Follow", "Otherwise", "2"),
              "its lock file " + lockFile.string() + " belongs to another user");
    EXPECT_EQ(Text(), "[Follow]\nOtherwise=keep\n");
}

}  // namespace
