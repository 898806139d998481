// orvanectl focused and follow where no desktop shows the focus: a status of
// their own, which the follower's systemd unit does not restart, and the
// reason said once; and a second follower of a session, which the unit counts
// as done.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CtlFixture.h"
#include "CtlSession.h"

using namespace orvane::test;

namespace {

class OrvanectlNoDesktop : public CtlFixture {
protected:
    OrvanectlNoDesktop() : CtlFixture("orvanectl-no-desktop") {}
    void SetUp() override { StartInProgramFolder(); }
};

TEST_F(OrvanectlNoDesktop, FocusedAndFollowEndWithTheirOwnStatusAndSayWhy) {
    const std::string why = "no desktop session to follow: neither WAYLAND_DISPLAY nor DISPLAY is set\n";
    // the follower's line starts with the lack's word, for the programs that start it
    const struct {
        const char* command;
        std::string err;
    } cases[] = {{"focused", "orvanectl: " + why}, {"follow", "orvanectl: [no-display] " + why}};
    for (const auto& c : cases) {
        const CtlRun run = RunCtl({c.command});
        EXPECT_EQ(run.status, orvane::CtlSession::kNoFocusSource) << c.command;
        EXPECT_EQ(run.err, c.err) << c.command;
    }
    EXPECT_EQ(Mouse("log"), "ok 0") << "the mouse heard from a command that has nothing to follow";
}

TEST(FollowUnit, IsNotRestartedOnADesktopThatDoesNotShowTheFocus) {
    const std::string text = Slurp(ORVANE_FOLLOW_UNIT);
    std::smatch status;
    ASSERT_TRUE(std::regex_search(text, status, std::regex(R"(\nRestartPreventExitStatus=(\d+)\n)")));
    EXPECT_EQ(std::stoi(status[1]), orvane::CtlSession::kNoFocusSource);
}

TEST(FollowUnit, CountsASecondFollowerOfTheSessionAsDoneRatherThanRestartingIt) {
    const std::string text = Slurp(ORVANE_FOLLOW_UNIT);
    std::smatch status;
    ASSERT_TRUE(std::regex_search(text, status, std::regex(R"(\nSuccessExitStatus=(\d+)\n)")));
    EXPECT_EQ(std::stoi(status[1]), orvane::CtlSession::kFollowerRunning);
}

}  // namespace
