/*
 * Checks that a file is replaced as a whole or not at all. Each test works in a fresh folder under
 * /tmp, calls WriteFileReplacing with finished text or ReplaceFile with a function that writes to
 * a descriptor, and then looks at the content, the mode or the names left in the folder. TearDown
 * deletes the folder with all it holds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

#include "AtomicFile.h"

namespace fs = std::filesystem;
using orvane::ReplaceFile;
using orvane::Replacement;
using orvane::WriteFileReplacing;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvane-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static mode_t ModeOf(const fs::path& file) {
        struct stat info {};
        return stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(AtomicFile, ModeIsTheCallersOrWhatTheUmaskLeaves) {
    // With umask 027 a file without a given mode gets 0666 less 027, that is 0640. The umask
    // belongs to the whole process and is put back before the modes are checked.
    const mode_t previous = umask(027);
    EXPECT_TRUE(WriteFileReplacing(folder / "given", "a", 0600));
    EXPECT_TRUE(WriteFileReplacing(folder / "umask", "b", std::nullopt));
    umask(previous);
    EXPECT_EQ(ModeOf(folder / "given"), 0600u);
    EXPECT_EQ(ModeOf(folder / "umask"), 0640u);
    EXPECT_EQ(Read(folder / "umask"), "b");
}

TEST_F(AtomicFile, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    std::ofstream(folder / "elsewhere") << "kept";
    fs::create_symlink(folder / "elsewhere", folder / "target");
    ASSERT_TRUE(WriteFileReplacing(folder / "target", "new", 0644));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder / "target")));
    EXPECT_EQ(Read(folder / "target"), "new");
    EXPECT_EQ(Read(folder / "elsewhere"), "kept");
}

TEST_F(AtomicFile, AFailureLeavesTheTargetAndNoTemporary) {
    std::ofstream(folder / "target") << "old";
    // The text is written before the function reports failure, so there is a half-made temporary
    // to clear away.
    const auto failing = [](int fd) { return orvane::WriteAll(fd, "partial") && false; };
    EXPECT_EQ(ReplaceFile(folder / "target", 0644, failing), Replacement::NotWritten);
    EXPECT_EQ(Read(folder / "target"), "old");

    // a folder standing at the target's name: the rename fails, with its own cause
    fs::create_directories(folder / "taken" / "inside");
    EXPECT_FALSE(WriteFileReplacing(folder / "taken", "new", 0644));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"taken", "target"}));

    // errno is cleared first, so ENOENT must come from this call; NotCreated sets a missing folder
    // apart from a writer that failed.
    errno = 0;
    EXPECT_EQ(ReplaceFile(folder / "missing" / "target", 0644, failing), Replacement::NotCreated);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
