#include <gtest/gtest.h>

#include "ProfileFollower.h"

namespace orvane {
namespace {

using Settle = ProfileFollower::Settle;

const FocusIds kGame = {"steam_app_730", "steam_app_730"};
const FocusIds kGimp = {"gimp", "Gimp"};
const FocusIds kEditor = {"gedit", "Gedit"};  // no rule: keep
const FocusIds kManager = {"Orvane2", "Orvane2"};

FollowRules Rules(const char* text) { return FollowRules::Parse(text, "Follow.ini", 5, {}); }

ProfileFollower Follower() { return ProfileFollower(Rules("[Rules]\nsteam_app_*=2\ngimp=3\n")); }

// The profile due, if any.
std::optional<int> DueProfile(ProfileFollower& f) {
    const auto target = f.Due();
    return target ? std::optional<int>(target->profile) : std::nullopt;
}

// The settle time ends: the profile to send, if any.
std::optional<int> SettledProfile(ProfileFollower& f) {
    f.Settled();
    return DueProfile(f);
}

// The settle time ends and the due profile, if any, reaches the mouse.
void SettleAndSend(ProfileFollower& f) {
    if (const auto profile = SettledProfile(f)) f.Applied(*profile);
}

TEST(ProfileFollowerTest, AnApplicationThatKeepsTheFocusGetsItsRuleOnce) {
    ProfileFollower f = Follower();
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Restart);
    EXPECT_EQ(SettledProfile(f), 2);
    f.Applied(2);
    EXPECT_EQ(SettledProfile(f), std::nullopt) << "applied once";
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep) << "the same application again";
}

TEST(ProfileFollowerTest, AFocusThatPassesQuicklyChangesNothing) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    SettleAndSend(f);
    // alt-tab over the drawing program and back before the settle time ends
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Restart);
    EXPECT_EQ(SettledProfile(f), std::nullopt) << "the mouse holds the game's profile already";
}

TEST(ProfileFollowerTest, TheManagerAndWindowsWithoutIdSwitchNothing) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    SettleAndSend(f);
    for (const FocusIds& none : {kManager, FocusIds{}, FocusIds{"org.orvane.Orvane2"}}) {
        EXPECT_EQ(f.FocusMoved(none), Settle::Keep);
        EXPECT_EQ(SettledProfile(f), std::nullopt);
    }
    // leaving an application before its settle time for the manager stops it
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.FocusMoved(kManager), Settle::Stop);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(SettledProfile(f), 3);
}

TEST(ProfileFollowerTest, KeepLeavesTheMouseAndTheButtonsChoiceStandsUntilTheFocusMoves) {
    ProfileFollower f = Follower();
    f.FocusMoved(kEditor);
    EXPECT_EQ(SettledProfile(f), std::nullopt) << "no rule, Otherwise keep";
    f.FocusMoved(kGame);
    SettleAndSend(f);
    f.MouseHolds(4);  // the mouse's own button
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(SettledProfile(f), 3);
    f.Applied(3);
    f.FocusMoved(kGame);
    EXPECT_EQ(SettledProfile(f), 2);
}

// Which application's rule decided the mouse's profile, for what the follower
// shows of itself: the one in focus once its rule sent or kept the profile, no
// one once the user or the mouse's button chose another.
TEST(ProfileFollowerTest, TheRuledApplicationIsTheOneWhoseRuleDecidedLast) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    SettleAndSend(f);
    EXPECT_EQ(f.Ruled(), kGame);
    f.FocusMoved(kEditor);
    EXPECT_EQ(f.Ruled(), kGame) << "until the editor's rule is decided";
    EXPECT_EQ(SettledProfile(f), std::nullopt);
    EXPECT_EQ(f.Ruled(), kEditor) << "its rule keeps the game's profile";
    f.MouseHolds(2);
    EXPECT_EQ(f.Ruled(), kEditor) << "the mouse announced what it held";
    f.MouseHolds(4);
    EXPECT_EQ(f.Ruled(), FocusIds{}) << "the mouse's button";
    f.FocusMoved(kGimp);
    SettleAndSend(f);
    EXPECT_EQ(f.Ruled(), kGimp);
    f.UserChose(5);
    EXPECT_EQ(f.Ruled(), FocusIds{});
    f.FocusMoved(kGame);
    SettleAndSend(f);
    f.ForgetMouse();
    EXPECT_EQ(f.Ruled(), FocusIds{}) << "a mouse that came back";
}

TEST(ProfileFollowerTest, AMouseThatComesBackGetsTheRuleOfTheApplicationInFocus) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    SettleAndSend(f);
    f.ForgetMouse();
    EXPECT_EQ(SettledProfile(f), 2);
    f.ForgetMouse();
    f.MouseHolds(2);  // it said it holds it already
    EXPECT_EQ(SettledProfile(f), std::nullopt);
}

TEST(ProfileFollowerTest, RulesReadAgainReachTheApplicationInFocusAtOnce) {
    ProfileFollower f = Follower();
    f.FocusMoved(kEditor);
    EXPECT_EQ(SettledProfile(f), std::nullopt);
    f.SetRules(Rules("[Follow]\nOtherwise=1\n"));
    EXPECT_EQ(DueProfile(f), 1) << "without waiting for the focus to move";
    f.Applied(1);
    // rules that give the editor what they gave it before leave the button's choice
    f.MouseHolds(4);
    f.SetRules(Rules("[Follow]\nOtherwise=1\n[Rules]\ngimp=3\n"));
    EXPECT_EQ(DueProfile(f), std::nullopt);
    // while the manager has the focus nothing switches; back in the editor its new rule does
    f.FocusMoved(kManager);
    f.SetRules(Rules("[Follow]\nOtherwise=2\n"));
    EXPECT_EQ(DueProfile(f), std::nullopt);
    EXPECT_EQ(f.FocusMoved(kEditor), Settle::Keep);
    EXPECT_EQ(DueProfile(f), 2);
    // an application not settled yet waits for its settle time under the new rules
    f.FocusMoved(kGimp);
    f.SetRules(Rules("[Rules]\ngimp=5\n"));
    EXPECT_EQ(DueProfile(f), std::nullopt);
    EXPECT_EQ(SettledProfile(f), 5);
}

TEST(ProfileFollowerTest, OnlyAnotherApplicationInFocusRestartsTheSettleTime) {
    ProfileFollower f = Follower();
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Restart);
    // a window retitling itself, any other event of the desktop: the same application
    for (int event = 0; event < 3; ++event) EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep);
    EXPECT_EQ(SettledProfile(f), 2);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.FocusMoved(kManager), Settle::Stop);
    EXPECT_EQ(f.FocusMoved(kManager), Settle::Keep);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
}

TEST(ProfileFollowerTest, ASwitchThatFoundTheMouseBusyStaysDueUntilItIsMade) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    EXPECT_EQ(SettledProfile(f), 2);
    // the mouse's lock was refused: nothing was sent
    EXPECT_EQ(DueProfile(f), 2);
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep);
    EXPECT_EQ(DueProfile(f), 2);
    f.Applied(2);
    EXPECT_EQ(DueProfile(f), std::nullopt);
    // a switch that failed with the mouse there waits for the next focus change
    f.FocusMoved(kGimp);
    EXPECT_EQ(SettledProfile(f), 3);
    f.Abandon();
    EXPECT_EQ(DueProfile(f), std::nullopt);
}

TEST(ProfileFollowerTest, AProfileTheUserChoseStandsUntilTheFocusMovesAndResumingReapplies) {
    // chosen while the game's rule was settling, and while it was due
    for (const bool settledFirst : {false, true}) {
        ProfileFollower f = Follower();
        f.FocusMoved(kGame);
        if (settledFirst) {
            EXPECT_EQ(SettledProfile(f), 2);
        }
        f.UserChose(4);
        EXPECT_EQ(SettledProfile(f), std::nullopt) << settledFirst;
        EXPECT_EQ(f.MouseProfile(), 4);
        // following resumed: the rule of the application in focus again
        f.Reapply();
        EXPECT_EQ(DueProfile(f), 2) << settledFirst;
        f.Applied(2);
        f.UserChose(5);
        f.FocusMoved(kGimp);
        EXPECT_EQ(SettledProfile(f), 3) << "another application has its rule";
    }
}

}  // namespace
TEST(ProfileFollowerTest, ALibraryProfileIsDueWhateverTheMouseHolds) {
    ProfileFollower f(Rules("[Rules]\nsteam_app_*=Counter-Strike\ngimp=3\n"));
    f.FocusMoved(kGame);
    f.Settled();
    auto due = f.Due();
    ASSERT_TRUE(due);
    EXPECT_EQ(due->library, "Counter-Strike");
    f.Applied(5);  // the slot that took it
    EXPECT_EQ(f.Due(), std::nullopt) << "applied once";
    f.FocusMoved(kGimp);
    SettleAndSend(f);
    f.FocusMoved(kGame);
    f.Settled();
    due = f.Due();
    ASSERT_TRUE(due) << "back again: only the working file tells whether a slot still holds it";
    EXPECT_EQ(due->library, "Counter-Strike");
    f.Applied(5);
    f.SetRules(Rules("[Rules]\nsteam_app_*=Half-Life\n"));
    due = f.Due();
    ASSERT_TRUE(due) << "another library profile for the application in focus is due at once";
    EXPECT_EQ(due->library, "Half-Life");
}

}  // namespace orvane
