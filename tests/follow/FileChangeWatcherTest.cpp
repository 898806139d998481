// The watch on Follow.ini: the ways a file is saved are seen, other files of its
// folder are not, and a drained watch leaves nothing to wake a poll loop.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FileChangeWatcher.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// Follow.ini exists before the watch starts, so the write that makes it is not among the changes a
// test sees.
class FileChangeWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvane-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        file = folder / "Follow.ini";
        Write(file, "[Rules]\n");
        std::string error;
        watcher = FileChangeWatcher::Watch(file, error);
        ASSERT_TRUE(watcher) << error;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file when Write returns.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Whether the descriptor wakes a poll within a second, and then what it says.
    bool SeesChange() {
        pollfd wait{watcher->Descriptor(), POLLIN, 0};
        // A timeout gives 0 and a failed poll -1; both count as no change seen.
        if (::poll(&wait, 1, 1000) != 1) return false;
        return watcher->TakeChanges();
    }
    bool Drained() {
        // The timeout of 0 asks about this moment only, so call it after TakeChanges has had its
        // turn at the pending events.
        pollfd wait{watcher->Descriptor(), POLLIN, 0};
        return ::poll(&wait, 1, 0) == 0;
    }

    fs::path folder;
    fs::path file;
    std::unique_ptr<FileChangeWatcher> watcher;
};

TEST_F(FileChangeWatcherTest, SeesEveryWayTheFileIsSaved) {
    const struct {
        const char* how;
        std::function<void()> change;
    } saves[] = {
        {"written in place", [&] { Write(file, "[Rules]\na=1\n"); }},
        {"replaced by a rename",
         [&] {
             // The temporary file and the rename both come before the poll, so one wake has to
             // cover the events of both.
             Write(folder / "Follow.ini.tmp", "[Rules]\nb=2\n");
             fs::rename(folder / "Follow.ini.tmp", file);
         }},
        {"deleted", [&] { fs::remove(file); }},
        {"made anew", [&] { Write(file, "[Follow]\n"); }},
        {"moved away", [&] { fs::rename(file, folder / "Old.ini"); }},
    };
    // The order of the table matters: "made anew" needs the file deleted just before it, and
    // "moved away" needs it back in place.
    for (const auto& save : saves) {
        save.change();
        EXPECT_TRUE(SeesChange()) << save.how;
        EXPECT_TRUE(Drained()) << save.how;
    }
}

TEST_F(FileChangeWatcherTest, OtherFilesOfTheFolderAreNotTheFile) {
    Write(folder / "Setup.ini", "[SystemInfo.Desc]\n");
    Write(folder / "Follow.ini.tmp", "[Rules]\n");
    fs::rename(folder / "Follow.ini.tmp", folder / "Follow.ini.bak");
    fs::remove(folder / "Setup.ini");
    std::ifstream(file).get();  // reading is no change

    // This goes without a poll first: the other files may have left events waiting, and the call
    // must use them up and still answer false.
    EXPECT_FALSE(watcher->TakeChanges());
    EXPECT_TRUE(Drained());
}

TEST(FileChangeWatcher, NamesAFolderItCannotWatch) {
    std::string error;
    EXPECT_EQ(FileChangeWatcher::Watch("/proc/self/no-such-folder/Follow.ini", error), nullptr);
    EXPECT_NE(error.find("cannot watch the folder"), std::string::npos) << error;
}

}  // namespace
