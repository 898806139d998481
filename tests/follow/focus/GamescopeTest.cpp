/*
 * Checks how the focus is found under gamescope: the ids made from a Steam app and its window
 * class, the X display handed to processes below gamescope, and the sources tried for a desktop.
 * The process tests read a made-up /proc that FakeProc writes to a temporary folder. The source
 * test works on the test process's own environment, so it sets the variables it depends on first
 * and leaves them unset.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FocusSourceChoice.h"
#include "GamescopeAppIds.h"
#include "NestedGamescopeDisplay.h"

using namespace orvane;

namespace {

// The Steam id comes first and a name already listed is not repeated: app 570 with class dota2
// gives two ids, app 1091500 with class steam_app_1091500 gives one. App 0 adds no id of its own.
TEST(GamescopeAppIds, NamesTheSteamAppThenItsWindowsClass) {
    const struct {
        uint32_t app;
        FocusIds windowClass;
        FocusIds ids;
    } cases[] = {
        {570, {"dota2"}, {"steam_app_570", "dota2"}},
        {1091500, {"steam_app_1091500"}, {"steam_app_1091500"}},  // Proton's class is the app id
        {1091500, {"steam_app_1091500", "Cyberpunk2077.exe"}, {"steam_app_1091500", "Cyberpunk2077.exe"}},
        {kSteamAppId, {"steam", "steam"}, {"steam"}},
        {kSteamAppId, {}, {"steam"}},
        {730, {}, {"steam_app_730"}},
        {0, {"alpha", "Alpha"}, {"alpha", "Alpha"}},  // not in Steam mode
        {0, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GamescopeAppIds(c.app, c.windowClass), c.ids) << c.app;
}

// A /proc of processes with their parents and environments, one for each
// test, which may run beside the others.
class FakeProc {
public:
    // The folder is named after the running test, so this must be constructed inside a test body,
    // and a second one in the same test would wipe the first one's processes.
    FakeProc()
        : m_folder(
              std::filesystem::path(testing::TempDir()) /
              (std::string("fake-proc-") + testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~FakeProc() { std::filesystem::remove_all(m_folder); }
    void Process(int pid, int parent, const std::string& command, const std::string& environment) {
        const auto folder = m_folder / std::to_string(pid);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "stat") << pid << " (" << command << ") S " << parent << " 1 1 0 -1\n";
        std::ofstream(folder / "comm") << command << "\n";
        // Entries are parted by NUL bytes, so callers pass an s literal; a plain one would end at
        // its first NUL.
        std::ofstream(folder / "environ", std::ios::binary) << environment;
    }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

TEST(NestedGamescopeDisplay, IsTheDisplayGamescopeGaveADescendant) {
    using namespace std::string_literals;
    FakeProc proc;
    proc.Process(100, 1, "bash", "DISPLAY=:0\0"s);
    proc.Process(200, 100, "gamescope", "DISPLAY=:0\0HOME=/root\0"s);
    // gamescope's own Xwayland is started without the game's environment
    proc.Process(201, 200, "Xwayland", "PATH=/bin\0"s);
    // a name in parentheses may hold anything, ") S 1" too
    proc.Process(202, 200, "sh) S 1 (x", "DISPLAY=:0\0"s);
    // Process 300 hangs below 200 by way of 202, whose stat reads 202 (sh) S 1 (x) S 200. Stopping
    // at the first closing parenthesis would give parent 1 and lose the game from the tree of 200.
    proc.Process(300, 202, "game", "GAMESCOPE_WAYLAND_DISPLAY=gamescope-0\0DISPLAY=:7\0"s);
    proc.Process(400, 1, "other", "GAMESCOPE_WAYLAND_DISPLAY=gamescope-1\0DISPLAY=:8\0"s);
    // /proc also holds folders that are no process ids, and the scan must pass over them.
    std::filesystem::create_directories(proc.Folder() / "self");

    EXPECT_EQ(NestedGamescopeDisplay(200, proc.Folder()), ":7");
    EXPECT_EQ(NestedGamescopeDisplay(202, proc.Folder()), ":7");
    // not the process itself, nor one outside its tree
    EXPECT_EQ(NestedGamescopeDisplay(300, proc.Folder()), "");
    EXPECT_EQ(NestedGamescopeDisplay(201, proc.Folder()), "");
    EXPECT_EQ(NestedGamescopeDisplay(999, proc.Folder()), "");
    EXPECT_EQ(NestedGamescopeDisplay(200, proc.Folder() / "missing"), "");
}

TEST(NestedGamescopeDisplay, WantsBothVariables) {
    using namespace std::string_literals;
    FakeProc proc;
    proc.Process(200, 1, "gamescope", ""s);
    proc.Process(201, 200, "a", "GAMESCOPE_WAYLAND_DISPLAY=gamescope-0\0"s);
    // Names must match whole and DISPLAY must not be empty, so none of these three entries counts.
    proc.Process(202, 200, "b", "XDISPLAY=:5\0GAMESCOPE_WAYLAND_DISPLAY_X=1\0DISPLAY=\0"s);
    EXPECT_EQ(NestedGamescopeDisplay(200, proc.Folder()), "");
    // 203 lies below 201, which has just one of the variables, so a process that does not qualify
    // must not end the search beneath it.
    proc.Process(203, 201, "c", "DISPLAY=:9\0GAMESCOPE_WAYLAND_DISPLAY=gamescope-0"s);  // no closing NUL
    EXPECT_EQ(NestedGamescopeDisplay(200, proc.Folder()), ":9");
}

TEST(OnlyGamescopeProcess, IsTheOneNamedGamescope) {
    FakeProc proc;
    proc.Process(100, 1, "bash", "");
    proc.Process(101, 1, "gamescope-wl", "");
    proc.Process(102, 1, "xgamescope", "");
    EXPECT_EQ(OnlyGamescopeProcess(proc.Folder()), std::nullopt);
    proc.Process(200, 100, "gamescope", "");
    EXPECT_EQ(OnlyGamescopeProcess(proc.Folder()), 200);
    // two cannot be told apart
    proc.Process(300, 100, "gamescope", "");
    EXPECT_EQ(OnlyGamescopeProcess(proc.Folder()), std::nullopt);
}

// XDG_CURRENT_DESKTOP is a list parted by colons, matched entry by entry in any letter case:
// KDE:gamescope counts, while gamescope-session does not and leaves the active window as second
// choice.
TEST(FocusSourceChoice, InsideGamescopeTakesItsDisplayAlone) {
    const struct {
        const char* desktop;
        std::vector<FocusSourceKind> kinds;
    } cases[] = {
        {"gamescope", {FocusSourceKind::Gamescope}},
        {"KDE:gamescope", {FocusSourceKind::Gamescope}},
        {"GameScope", {FocusSourceKind::Gamescope}},
        {"gamescope-session", {FocusSourceKind::Gamescope, FocusSourceKind::ActiveWindow}},
        {nullptr, {FocusSourceKind::Gamescope, FocusSourceKind::ActiveWindow}},
    };
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":9876", 1);
    for (const auto& c : cases) {
        c.desktop ? setenv("XDG_CURRENT_DESKTOP", c.desktop, 1) : unsetenv("XDG_CURRENT_DESKTOP");
        std::string error;
        EXPECT_EQ(FocusSourceCandidates(nullptr, error), c.kinds) << (c.desktop ? c.desktop : "unset");
    }
    // the display that is not there is named once, as gamescope's where the session is gamescope's
    FocusProblem problem;
    FocusSourceKind kind{};
    setenv("XDG_CURRENT_DESKTOP", "gamescope", 1);
    EXPECT_FALSE(OpenFocusSource({}, kind, problem));
    EXPECT_EQ(problem.text, "cannot see which application has the focus: cannot open the X display :9876");
    EXPECT_EQ(problem.lack, FocusLack::DisplayUnreachable);
    unsetenv("XDG_CURRENT_DESKTOP");
    // Two candidates now fail on the same display, yet the text stays as it was with one.
    EXPECT_FALSE(OpenFocusSource({}, kind, problem));
    EXPECT_EQ(problem.text, "cannot see which application has the focus: cannot open the X display :9876");
    unsetenv("DISPLAY");
}

}  // namespace
