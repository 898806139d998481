/*
 * Runs UpdateDataFolder on a small installation and a data folder, both below one temporary root,
 * and compares files by content. The main pattern is to update once, change files on either side,
 * update again and check which side won. The first update creates the data folder; later ones
 * bring in what the installation changed but keep the user's settings, working file and own files.
 * Symbolic links on either side must not lead a copy out of the two folders. The last test covers
 * the choice of the data folder from the environment.
 */
#include "DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using orvane::UpdateDataFolder;

namespace {

std::string Read(const fs::path& file) {
    // A file that cannot be opened reads as empty text, which differs from the contents the tests
    // write.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A program folder with one model, and an empty place for the user's data folder.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvane-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        Write(Installed("Setup.ini"), "[SystemInfo.Desc]\nLanguage=German\n");
        Write(Installed("Help/About/file.xml"), "<Product/>");
        Write(Installed(kModel + "__DeviceInfo.xml"), "description");
        Write(Installed(kModel + "__default.xml"), "factory");
        Write(Installed(kModel + "__working.xml"), "shipped working");
        Write(Installed(kModel + "BMP/Main.png"), "picture");
        Write(Installed(kModel + "Talon.bmp"), "logo 1");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Installed(const std::string& relative) const { return root / "opt" / relative; }
    // Update has to create this folder and its parent; the fixture does not.
    fs::path Data() const { return root / "home" / "orvane2"; }
    fs::path Data(const std::string& relative) const { return Data() / relative; }
    void Update() {
        std::string error;
        ASSERT_TRUE(UpdateDataFolder(root / "opt", Data(), error)) << error;
    }

    const std::string kModel = "Database/VID1209_PID0001/";
    fs::path root;
};

TEST_F(DataFolder, FirstStartCopiesWhatTheProgramsWriteIntoAPrivateFolder) {
    Update();
    for (const char* file : {"Setup.ini", "Help/About/file.xml", "Database/VID1209_PID0001/__working.xml",
                             "Database/VID1209_PID0001/BMP/Main.png", "Database/VID1209_PID0001/Talon.bmp"})
        EXPECT_EQ(Read(Data(file)), Read(Installed(file))) << file;
    struct stat folder {};
    ASSERT_EQ(stat(Data().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(DataFolder, LaterStartsRefreshShippedFilesAndKeepTheUsers) {
    Update();
    Write(Data("Setup.ini"), "[SystemInfo.Desc]\nLanguage=French\n");
    Write(Data(kModel + "__working.xml"), "applied by the user");
    Write(Data(kModel + "mine.xml"), "saved by the user");
    Write(Data(kModel + "Talon.bmp"), "edited by the user");
    // a new installation changes every shipped file
    for (const char* file : {"Setup.ini", "__working.xml", "__default.xml", "BMP/Main.png", "Talon.bmp"})
        Write(Installed(std::string(file) == "Setup.ini" ? file : kModel + file), "new installation");
    // Setup.ini, __working.xml and the edited Talon.bmp stay as the user left them, mine.xml has
    // no shipped counterpart, and __default.xml and BMP/Main.png follow the installation.
    Update();
    EXPECT_EQ(Read(Data("Setup.ini")), "[SystemInfo.Desc]\nLanguage=French\n");
    EXPECT_EQ(Read(Data(kModel + "__working.xml")), "applied by the user");
    EXPECT_EQ(Read(Data(kModel + "mine.xml")), "saved by the user");
    EXPECT_EQ(Read(Data(kModel + "Talon.bmp")), "edited by the user");
    EXPECT_EQ(Read(Data(kModel + "__default.xml")), "new installation");
    EXPECT_EQ(Read(Data(kModel + "BMP/Main.png")), "new installation");

    // an unchanged installation leaves even a file the user replaced since
    Write(Data(kModel + "__default.xml"), "the user's");
    // A refresh thus depends on a change in the installation, not on a difference between the two
    // copies.
    Update();
    EXPECT_EQ(Read(Data(kModel + "__default.xml")), "the user's");
}

TEST_F(DataFolder, NewModelsArriveAndLinksAreNeitherCopiedNorFollowed) {
    Update();
    Write(root / "outside.txt", "outside");
    // One link stands in the installation and must not be copied; another takes the place of a
    // file in the data folder and must not be written through. Changing the shipped __default.xml
    // gives the update a reason to write at just that place.
    fs::create_symlink(root / "outside.txt", Installed(kModel + "linked.bmp"));
    Write(Installed("Database/VID1209_PID0003/__default.xml"), "second model");
    fs::remove(Data(kModel + "__default.xml"));
    fs::create_symlink(root / "outside.txt", Data(kModel + "__default.xml"));
    Write(Installed(kModel + "__default.xml"), "changed factory");
    Update();
    EXPECT_EQ(Read(Data("Database/VID1209_PID0003/__default.xml")), "second model");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Data(kModel + "linked.bmp"))));
    EXPECT_EQ(Read(root / "outside.txt"), "outside");
}

TEST_F(DataFolder, ADataFolderThatIsALinkIsRefused) {
    fs::create_directories(root / "elsewhere");
    // The link needs its parent folder, which no update has made in this test.
    fs::create_directories(Data().parent_path());
    fs::create_symlink(root / "elsewhere", Data());
    std::string error;
    EXPECT_FALSE(UpdateDataFolder(root / "opt", Data(), error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST(UserDataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(orvane::UserDataFolder(), fs::path("/somewhere/data/orvane2"));
    // A relative XDG_DATA_HOME is passed over as if unset, and HOME with .local/share is used.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(orvane::UserDataFolder(), fs::path("/home/someone/.local/share/orvane2"));
}

}  // namespace
