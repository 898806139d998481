// The games Steam has installed: every library that libraryfolders.vdf lists,
// in the old and the new form, each game once however many ways lead to it,
// by name; a damaged file is named and skipped, the others listed all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SteamGames.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = ORVANE_STEAM_FIXTURES;

class SteamGamesTest : public testing::Test {
protected:
    // Each test gets a fresh home. mkdtemp writes the final name over the X's, so the pattern must
    // be a writable array.
    void SetUp() override {
        char pattern[] = "/tmp/orvane-steam-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
    }
    void TearDown() override { fs::remove_all(home); }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Keeps the fixture's file name, since manifests are recognised by it.
    static void CopyFixture(const std::string& name, const fs::path& steamapps) {
        fs::create_directories(steamapps);
        fs::copy_file(kFixtures / name, steamapps / name);
    }
    // Starts with no warnings, so that afterwards the list holds those of this call alone.
    std::vector<SteamGame> Installed() {
        warnings.clear();
        return SteamGames::Installed(SteamGames::InstallationsBelow(home),
                                     [this](const std::string& w) { warnings.push_back(w); });
    }

    fs::path home;
    std::vector<std::string> warnings;
};

TEST_F(SteamGamesTest, ListsEveryLibraryOfEveryInstallationByNameEachGameOnce) {
    const fs::path native = home / ".local/share/Steam/steamapps";
    const fs::path library = home / "games/SteamLibrary/steamapps";
    CopyFixture("appmanifest_570.acf", native);
    CopyFixture("appmanifest_1091500.acf", library);
    // The new form gives each library a block with a path. Entry 0 is the installation itself, so
    // app 570 can be reached by the installation and by its own list.
    Write(
        native / "libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (home / ".local/share/Steam").string() +
            "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"570\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
            library.parent_path().string() + "\"\n\t}\n}\n");
    // ~/.steam/steam leads to the same installation, as Steam's own link does
    fs::create_directories(home / ".steam");
    // A third way to app 570, which must still be listed once.
    fs::create_symlink(home / ".local/share/Steam", home / ".steam/steam");
    // Flatpak's installation, with the old form of the list
    const fs::path flatpak = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps";
    const fs::path old = home / "old/steamapps";
    // The list below does not name this folder, so app 10 is found just because an installation's
    // own steamapps is read as well.
    Write(flatpak / "appmanifest_10.acf", "\"AppState\" { \"appid\" \"10\" \"name\" \"counter-Strike\" }");
    // In the old form a number leads straight to the path. Other keys, such as
    // TimeNextStatsReport, are no libraries and must raise no warning.
    Write(flatpak / "libraryfolders.vdf",
          "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
          "\t\"1\"\t\t\"" +
              old.parent_path().string() + "\"\n}\n");
    Write(old / "appmanifest_220.acf", "\"AppState\" { \"appid\" \"220\" \"name\" \"Half-Life 2\" }");
    Write(old / "appmanifest_221.acf.tmp", "\"AppState\" { \"appid\" \"221\" \"name\" \"not a manifest\" }");

    const std::vector<SteamGame> games = Installed();
    // Sorted by name without regard to case: by bytes, counter-Strike would come last, after
    // Half-Life 2. The third field is empty where the manifest gives only an appid and a name.
    const std::vector<SteamGame> expected = {
        {10, "counter-Strike", ""},
        {1091500, "Cyberpunk 2077", "Cyberpunk 2077"},
        {570, "Dota 2", "dota 2 beta"},
        {220, "Half-Life 2", ""},
    };
    EXPECT_EQ(games, expected);
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[1].WindowId(), "steam_app_1091500");
}

TEST_F(SteamGamesTest, NamesAndSkipsADamagedFileAndListsTheOthers) {
    const fs::path native = home / ".local/share/Steam/steamapps";
    CopyFixture("appmanifest_570.acf", native);
    CopyFixture("appmanifest_730.acf", native);  // its name's quote is not closed
    Write(native / "appmanifest_1.acf", "\"AppState\" { \"appid\" \"-1\" \"name\" \"Minus\" }");
    Write(native / "appmanifest_2.acf", "\"AppState\" { \"appid\" \"2\" }");
    Write(native / "appmanifest_3.acf", "\"Other\" { }");
    // A value where a block is expected spoils the list alone; the manifests beside it are still
    // read.
    Write(native / "libraryfolders.vdf", "\"libraryfolders\" \"0\"");
    EXPECT_EQ(Installed(), (std::vector<SteamGame>{{570, "Dota 2", "dota 2 beta"}}));
    // A file that parses but lacks something is named by its path, one that the KeyValues reader
    // refuses by path and line, as in :4: for the unclosed quote.
    std::vector<std::string> expected = {
        (native / "libraryfolders.vdf").string() + ": holds no \"libraryfolders\" block; it is skipped",
        (native / "appmanifest_1.acf").string() + ": has no appid of digits; it is skipped",
        (native / "appmanifest_2.acf").string() + ": has no name; it is skipped",
        (native / "appmanifest_3.acf").string() + ": holds no \"AppState\" block; it is skipped",
        (native / "appmanifest_730.acf").string() + ":4: a quote opened here is not closed; it is skipped",
    };
    // Both sides are sorted because a folder's files are read in no fixed order.
    std::sort(warnings.begin(), warnings.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(warnings, expected);
}

// The home is an empty folder here: having no Steam is an ordinary state and gives no warning.
TEST_F(SteamGamesTest, ListsNothingWithoutSteam) {
    EXPECT_TRUE(Installed().empty());
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
