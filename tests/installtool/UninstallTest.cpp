/*
 * Runs Wendrel's Uninstall command on a filled program folder and checks what is left on disk and
 * what a running manager is told. install() makes the starting state, prepareMarkerFolder() gives
 * the socket path, and a MarkerListener on that path plays the manager. The listener must be there
 * before run(), and received() comes after it, because it ends the listener and returns the bytes
 * that arrived.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "MarkerListener.h"
#include "ProgramFolderCopy.h"

namespace fs = std::filesystem;

namespace {

// Holds the names directly inside the folder, hidden ones included, without going deeper. The set
// makes the comparison independent of the order in which the directory is read.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A program folder as the installer leaves it, with some of the manager's own files.
void install(const ProgramFolderCopy& copy) {
    copy.write("Setup.ini", "[SystemInfo.Desc]\r\nLanguage=English\r\n");
    copy.write("Database/VID1209_PID0001/__working.xml", "<x/>");
    copy.write("Help/index.html", "<html/>");
    copy.write("Resource/central/List1.png", "png");
    copy.write("String/English/gPelmarCenter.xml", "<x/>");
    copy.write("debug.xml", "");
    copy.write("Orvane2", "manager");
    copy.write("libCaspel.so", "library");
    copy.write(".hidden", "");
    copy.write("PageW_VID1209_00.dat", "dump");
}

// The mode is set in a call of its own because create_directory() leaves it to the umask. Only the
// folder is made here; the returned path is where the listener puts its socket.
fs::path prepareMarkerFolder(const ProgramFolderCopy& copy, fs::perms mode) {
    const fs::path folder = copy.runtimeDir() / "Orvane2";
    fs::create_directory(folder);
    fs::permissions(folder, mode);
    return folder / "Orvane2_Manager";
}

TEST(Uninstall, WithoutManagerLeavesOnlyWendrel) {
    ProgramFolderCopy copy;
    install(copy);

    const auto result = copy.run({"Uninstall"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errorOutput, "");
    // The sets must be equal, so .hidden, the nested folders and Setup.ini itself have to be gone
    // too.
    EXPECT_EQ(entries(copy.folder()), std::set<std::string>{"Wendrel"});
}

TEST(Uninstall, AsksRunningManagerToQuitBeforeDeletingAnything) {
    ProgramFolderCopy copy;
    install(copy);
    // The callback writes to this flag, so it is declared before the listener and outlives it.
    bool untouchedAtRequest = false;
    MarkerListener manager(prepareMarkerFolder(copy, fs::perms::owner_all), [&] {
        untouchedAtRequest = fs::exists(copy.folder() / "Database") && fs::exists(copy.settings()) &&
                             fs::exists(copy.folder() / "debug.xml");
    });

    const auto result = copy.run({"Uninstall"});

    // Comes before the flag is read: received() still takes a waiting connection and ends the
    // listener, so the callback is done by then.
    EXPECT_EQ(manager.received(), "QUIT\n");
    EXPECT_TRUE(untouchedAtRequest);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(entries(copy.folder()), std::set<std::string>{"Wendrel"});
}

// A socket in a folder others can enter may belong to anyone, so it is not spoken to.
TEST(Uninstall, IgnoresMarkerInFolderOpenToOthers) {
    ProgramFolderCopy copy;
    install(copy);
    MarkerListener stranger(
        prepareMarkerFolder(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec),
        [] {});

    const auto result = copy.run({"Uninstall"});

    EXPECT_EQ(stranger.received(), "");
    EXPECT_NE(result.errorOutput.find("not a private folder"), std::string::npos) << result.errorOutput;
    // Passing over the socket does not stop the uninstall; the folder is emptied all the same.
    EXPECT_EQ(entries(copy.folder()), std::set<std::string>{"Wendrel"});
}

TEST(Uninstall, RemovesLinksButNeverWhatTheyPointTo) {
    ProgramFolderCopy copy;
    install(copy);
    // The real folder has to go first, as a link cannot be created under a name that exists.
    fs::remove_all(copy.folder() / "Database");
    const fs::path outside = copy.root() / "outside";
    // outside is an absolute path, so write() puts these files beside the program folder and not
    // in it.
    copy.write(outside / "models/VID1209_PID0001/__working.xml", "<x/>");
    copy.write(outside / "photos/holiday.png", "png");
    copy.write(outside / "notes.txt", "keep");
    fs::create_directory_symlink(outside / "models", copy.folder() / "Database");
    fs::create_directory_symlink(outside / "photos", copy.folder() / "Pictures");
    // This link sits inside a real folder, so it is met only while the contents of Help are being
    // deleted.
    fs::create_directory_symlink(outside / "photos", copy.folder() / "Help/photos");
    fs::create_symlink(outside / "notes.txt", copy.folder() / "notes.txt");

    copy.run({"Uninstall"});

    EXPECT_EQ(entries(copy.folder()), std::set<std::string>{"Wendrel"});
    EXPECT_TRUE(fs::exists(outside / "models/VID1209_PID0001/__working.xml"));
    EXPECT_TRUE(fs::exists(outside / "photos/holiday.png"));
    EXPECT_TRUE(fs::exists(outside / "notes.txt"));
}

TEST(Uninstall, RefusesFolderWithoutSetupIni) {
    ProgramFolderCopy copy;
    install(copy);
    fs::remove(copy.settings());
    // Taken after Setup.ini is removed, so it is the exact state the refused run must leave.
    const std::set<std::string> before = entries(copy.folder());
    MarkerListener manager(prepareMarkerFolder(copy, fs::perms::owner_all), [] {});

    const auto result = copy.run({"Uninstall"});

    // A refusal also ends with exit code 0; the error output is what tells it from a finished
    // uninstall.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.errorOutput.find("no Setup.ini"), std::string::npos) << result.errorOutput;
    EXPECT_EQ(entries(copy.folder()), before);
    // entries() sees only the top level, so a file deep inside is checked separately.
    EXPECT_TRUE(fs::exists(copy.folder() / "Database/VID1209_PID0001/__working.xml"));
    EXPECT_EQ(manager.received(), "") << "a refused uninstall must not close the manager either";
}

}  // namespace
