/*
 * Checks how a lock file shared between users is opened, using real files in a temporary folder
 * that each test makes and removes. OpenSharedLockFile returns a descriptor, negative when
 * refused, and gives the reason in whyNot; closing the descriptor is left to the caller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SharedLockFile.h"

namespace orvane {
namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// A sticky folder open to every user, as the machine's lock folder is.
class SharedLockFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("shared-lock-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        // The mode is set in a separate step because the umask would cut it down when the folder
        // is created.
        chmod(m_folder.c_str(), 01777);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path m_folder;
};

TEST_F(SharedLockFileTest, ANewFileGetsTheModeAskedForWhateverTheUmask) {
    // This umask would turn 0666 into 0600 at creation. The old one is put back before the first
    // ASSERT, which may leave the test early.
    const mode_t before = umask(077);
    std::string whyNot;
    const SharedLockFile file = OpenSharedLockFile(m_folder / "mouse.lock", 0666, whyNot);
    umask(before);
    ASSERT_GE(file.fd, 0) << whyNot;
    EXPECT_TRUE(file.writable);
    struct stat status {};
    ASSERT_EQ(fstat(file.fd, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    close(file.fd);
    // opened again as it is, not made anew
    const SharedLockFile again = OpenSharedLockFile(m_folder / "mouse.lock", 0600, whyNot);
    ASSERT_GE(again.fd, 0) << whyNot;
    close(again.fd);
}

// Each case plants something else under the lock file's name; the two links point to a regular
// file, so the name itself must be judged and not just what it leads to.
TEST_F(SharedLockFileTest, WhatIsNotAPlainFileOfOneNameIsRefused) {
    const fs::path target = m_folder / "elsewhere";
    std::ofstream(target) << "";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* says;
    } cases[] = {
        {"a symbolic link", [&](const fs::path& p) { fs::create_symlink(target, p); }, "is a symbolic link"},
        {"a fifo", [](const fs::path& p) { mkfifo(p.c_str(), 0666); }, "is not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file"},
        {"a second name", [&](const fs::path& p) { fs::create_hard_link(target, p); }, "has other names"},
    };
    for (const auto& c : cases) {
        const fs::path planted = m_folder / "mouse.lock";
        c.plant(planted);
        std::string whyNot;
        const SharedLockFile file = OpenSharedLockFile(planted, 0600, whyNot);
        EXPECT_LT(file.fd, 0) << c.what;
        EXPECT_THAT(whyNot, HasSubstr("the mouse's lock file " + planted.string())) << c.what;
        EXPECT_THAT(whyNot, HasSubstr(c.says)) << c.what;
        // This removes the planted name and leaves the target, so the next case finds the name
        // free.
        fs::remove(planted);
    }
}

}  // namespace
}  // namespace orvane
