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

// Sets up a fresh folder tree with a rules file and a watcher on it, for tests that change files
// and then ask whether the watcher noticed. A change passes in two steps: the descriptor becomes
// readable, then TakeChanges empties it and says whether the watched file was concerned. The tests
// keep these apart, since an event may wake the poll and still not count as a change. The file is
// written before the watch begins, so its making is not among the events.
class FileChangeWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real name over the X characters in place.
        char pattern[] = "/tmp/orvane-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root / "data";
        fs::create_directory(folder);
        file = folder / "Follow.ini";
        Write(file, "[Rules]\n");
        std::string error;
        watcher = FileChangeWatcher::Watch(file, error);
        ASSERT_TRUE(watcher) << error;
    }
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next step runs.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Whether the descriptor wakes a poll within a second, and then what it says.
    bool SeesChange() {
        pollfd wait{watcher->Descriptor(), POLLIN, 0};
        // A timeout gives 0 and an error -1; both count as no change seen.
        if (::poll(&wait, 1, 1000) != 1) return false;
        return watcher->TakeChanges();
    }
    // With a timeout of 0 this only looks: it neither waits nor takes events away.
    bool Drained() {
        pollfd wait{watcher->Descriptor(), POLLIN, 0};
        return ::poll(&wait, 1, 0) == 0;
    }

    fs::path root;
    fs::path folder;
    fs::path file;
    std::unique_ptr<FileChangeWatcher> watcher;
};

TEST_F(FileChangeWatcherTest, SeesEveryWayTheFileIsSaved) {
    // The order matters, since each save starts from what the last one left: the file is deleted
    // before it is made anew, and must be there again to be moved away.
    const struct {
        const char* how;
        std::function<void()> change;
    } saves[] = {
        {"written in place", [&] { Write(file, "[Rules]\na=1\n"); }},
        {"replaced by a rename",
         [&] {
             Write(folder / "Follow.ini.tmp", "[Rules]\nb=2\n");
             fs::rename(folder / "Follow.ini.tmp", file);
         }},
        {"deleted", [&] { fs::remove(file); }},
        {"made anew", [&] { Write(file, "[Follow]\n"); }},
        {"moved away", [&] { fs::rename(file, folder / "Old.ini"); }},
    };
    for (const auto& save : saves) {
        save.change();
        EXPECT_TRUE(SeesChange()) << save.how;
        EXPECT_TRUE(Drained()) << save.how;
    }
}

TEST(FileChangeWatcher, KeepsSeeingAFolderRemovedAndMadeAgain) {
    char pattern[] = "/tmp/orvane-watch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path home = pattern;
    // Two levels below home, so that the loop can remove the folder itself and then the one above
    // it.
    const fs::path data = home / "share" / "Orvane2";
    fs::create_directories(data);
    std::string error;
    const auto watcher = FileChangeWatcher::Watch(data / "Follow.ini", error);
    ASSERT_TRUE(watcher) << error;
    const auto seesChange = [&] {
        pollfd wait{watcher->Descriptor(), POLLIN, 0};
        return ::poll(&wait, 1, 1000) == 1 && watcher->TakeChanges();
    };
    for (const fs::path& removed : {data, home / "share"}) {
        fs::remove_all(removed);
        EXPECT_TRUE(seesChange()) << removed;
        fs::create_directories(data);
        // The result is not checked: this only takes what making the folders has queued, so the
        // next wake speaks for the file.
        watcher->TakeChanges();
        std::ofstream(data / "Follow.ini") << "[Rules]\na=1\n";
        EXPECT_TRUE(seesChange()) << "the file in " << removed << " made again";
    }
    fs::remove_all(home);
}

TEST_F(FileChangeWatcherTest, SeesTheTargetOfALinkChange) {
    // a dotfiles manager's link: the writers change the file it points to
    const fs::path elsewhere = folder / "dotfiles" / "orvane";
    fs::create_directories(elsewhere);
    Write(elsewhere / "Follow.ini", "[Rules]\n");
    fs::remove(file);
    // A relative target is resolved from the link's own folder, here
    // data/dotfiles/orvane/Follow.ini.
    fs::create_symlink("dotfiles/orvane/Follow.ini", file);
    EXPECT_TRUE(SeesChange()) << "the link made";
    Write(elsewhere / "Follow.ini", "[Rules]\na=1\n");
    EXPECT_TRUE(SeesChange()) << "the target written in place";
    Write(elsewhere / "Follow.ini.tmp", "[Rules]\nb=2\n");
    fs::rename(elsewhere / "Follow.ini.tmp", elsewhere / "Follow.ini");
    EXPECT_TRUE(SeesChange()) << "the target replaced by a rename";
    Write(elsewhere / "Other.ini", "x");
    // Asked directly, without SeesChange, because that would also return false on a mere timeout.
    EXPECT_FALSE(watcher->TakeChanges()) << "another file beside the target";
    fs::remove(file);
    EXPECT_TRUE(SeesChange()) << "the link removed";
    Write(elsewhere / "Follow.ini", "[Rules]\nc=3\n");
    EXPECT_FALSE(watcher->TakeChanges()) << "the old target is no longer the file";
}

TEST_F(FileChangeWatcherTest, OtherFilesOfTheFolderAreNotTheFile) {
    Write(folder / "Setup.ini", "[SystemInfo.Desc]\n");
    Write(folder / "Follow.ini.tmp", "[Rules]\n");
    // The same temporary name as in a real save, but the rename ends at another name, so it must
    // not count.
    fs::rename(folder / "Follow.ini.tmp", folder / "Follow.ini.bak");
    fs::remove(folder / "Setup.ini");
    std::ifstream(file).get();  // reading is no change

    EXPECT_FALSE(watcher->TakeChanges());
    // Events that do not count must still be taken from the descriptor, or a poll loop would wake
    // for them again and again.
    EXPECT_TRUE(Drained());
}

TEST_F(FileChangeWatcherTest, TheFolderAboveWakesNobodyWhileTheFolderIsThere) {
    // as other programs keep their files beside the data folder in ~/.local/share
    Write(root / "recently-used.xbel.tmp", "<xbel/>");
    fs::rename(root / "recently-used.xbel.tmp", root / "recently-used.xbel");
    fs::create_directory(root / "other-program");
    fs::remove(root / "recently-used.xbel");
    // TakeChanges is not called first: these events must not reach the descriptor at all, rather
    // than be sorted out afterwards.
    EXPECT_TRUE(Drained());
}

TEST_F(FileChangeWatcherTest, FollowsTheFolderMovedAwayAndAnotherMovedInItsPlace) {
    fs::rename(folder, root / "data.old");
    EXPECT_TRUE(SeesChange()) << "the folder moved away";
    fs::create_directory(root / "data.new");
    // Filled before it is moved, so the rename alone has to tell that the file is there.
    Write(root / "data.new" / "Follow.ini", "[Rules]\n");
    fs::rename(root / "data.new", folder);
    EXPECT_TRUE(SeesChange()) << "another folder moved into its place";
    // A watch bound to the folder rather than to its path would follow it to data.old and report
    // this write.
    Write(root / "data.old" / "Follow.ini", "[Rules]\na=1\n");
    EXPECT_FALSE(watcher->TakeChanges()) << "the folder moved away is no longer the file's";
    Write(file, "[Rules]\nb=2\n");
    EXPECT_TRUE(SeesChange()) << "the file in the folder moved in";
    // an empty folder renamed over the folder replaces it
    fs::remove(file);
    EXPECT_TRUE(SeesChange()) << "the file removed";
    fs::create_directory(root / "empty");
    // The rename succeeds only because the file was removed and the old folder is empty. The file
    // is absent before and after, yet the swap must be seen, or the write below would go
    // unnoticed.
    fs::rename(root / "empty", folder);
    EXPECT_TRUE(SeesChange()) << "an empty folder renamed over the folder";
    Write(file, "[Rules]\n");
    EXPECT_TRUE(SeesChange()) << "the file in the folder renamed over the old one";
}

TEST(FileChangeWatcher, NamesAFolderItCannotWatch) {
    std::string error;
    // Nothing can be created under /proc/self, so the folder is sure to be absent.
    EXPECT_EQ(FileChangeWatcher::Watch("/proc/self/no-such-folder/Follow.ini", error), nullptr);
    EXPECT_NE(error.find("cannot watch the folder"), std::string::npos) << error;
}

}  // namespace
