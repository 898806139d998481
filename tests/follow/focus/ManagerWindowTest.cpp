/*
 * Checks which windows count as the manager's own, judged by their ids, and what is reported when
 * no focus source can be opened. The second test steers the outcome through WAYLAND_DISPLAY and
 * DISPLAY, which belong to the whole process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "FocusSourceChoice.h"
#include "ManagerWindow.h"

using namespace orvane;

namespace {

// One matching id anywhere in the list is enough, as in steam_app_730 with Orvane2. The match is
// on the whole id, so Orvane2.bin fails.
TEST(ManagerWindow, KnowsTheManagerByItsX11ClassOrWaylandAppId) {
    const struct {
        FocusIds ids;
        bool manager;
    } cases[] = {
        {{"Orvane2", "Orvane2"}, true}, {{"orvane2"}, true},
        {{"org.orvane.Orvane2"}, true}, {{"steam_app_730", "Orvane2"}, true},
        {{"orvanectl"}, false},         {{"Orvane2.bin"}, false},
        {{"org.gimp.GIMP"}, false},     {{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsManagerWindow(c.ids), c.manager) << testing::PrintToString(c.ids);
}

TEST(FocusSourceChoice, NamesWhatTheDesktopLacks) {
    const struct {
        const char* wayland;
        const char* x11;
        std::vector<const char*> named;
        FocusLack lack;
    } cases[] = {
        {nullptr, nullptr, {"neither WAYLAND_DISPLAY nor DISPLAY"}, FocusLack::NoDisplay},
        {"orvane-no-such-display",
         nullptr,
         {"Wayland display orvane-no-such-display"},
         FocusLack::DisplayUnreachable},
        {"orvane-no-such-display",
         ":9876",
         {"Wayland display orvane-no-such-display", "X display :9876"},
         FocusLack::DisplayUnreachable},
    };
    for (const auto& c : cases) {
        // Both variables are set or unset for each row, so nothing carries over from the row
        // before.
        c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
        c.x11 ? setenv("DISPLAY", c.x11, 1) : unsetenv("DISPLAY");
        FocusProblem problem;
        FocusSourceKind kind{};
        EXPECT_FALSE(OpenFocusSource({}, kind, problem));
        for (const char* part : c.named)
            EXPECT_NE(problem.text.find(part), std::string::npos) << problem.text;
        EXPECT_EQ(problem.lack, c.lack) << problem.text;
    }
}

}  // namespace
