/*
 * Drives ProfileFollower by hand, with no timer, mouse or display. A test reports a focus change
 * with FocusMoved, whose answer says what to do with the settle timer, calls Settled as if that
 * timer had run out, and confirms the switch with MouseHolds. Settled gives a profile only when
 * one is wanted that the mouse is not known to hold.
 */
#include <gtest/gtest.h>

#include "ProfileFollower.h"

namespace orvane {
namespace {

using Settle = ProfileFollower::Settle;

const FocusIds kGame = {"steam_app_730", "steam_app_730"};
const FocusIds kGimp = {"gimp", "Gimp"};
const FocusIds kEditor = {"gedit", "Gedit"};  // no rule: keep
const FocusIds kManager = {"Orvane2", "Orvane2"};

ProfileFollower Follower() {
    // There is no Otherwise line, so an application without a rule leaves the profile alone.
    return ProfileFollower(FollowRules::Parse("[Rules]\nsteam_app_*=2\ngimp=3\n", "Follow.ini", 5, {}));
}

TEST(ProfileFollowerTest, AnApplicationThatKeepsTheFocusGetsItsRuleOnce) {
    ProfileFollower f = Follower();
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Restart);
    EXPECT_EQ(f.Settled(), 2);
    f.MouseHolds(2);
    EXPECT_EQ(f.Settled(), std::nullopt) << "settled once";
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep) << "the same application again";
}

TEST(ProfileFollowerTest, AFocusThatPassesQuicklyChangesNothing) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    f.MouseHolds(*f.Settled());
    // alt-tab over the drawing program and back before the settle time ends
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Restart);
    // Both moves restarted the timer, but the profile wanted at the end is 2, which MouseHolds(2)
    // has already confirmed.
    EXPECT_EQ(f.Settled(), std::nullopt) << "the mouse holds the game's profile already";
}

TEST(ProfileFollowerTest, TheManagerAndWindowsWithoutIdSwitchNothing) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    f.MouseHolds(*f.Settled());
    for (const FocusIds& none : {kManager, FocusIds{}, FocusIds{"org.orvane.Orvane2"}}) {
        // No timer is running here, so there is nothing to stop and the answer is Keep, not Stop.
        EXPECT_EQ(f.FocusMoved(none), Settle::Keep);
        EXPECT_EQ(f.Settled(), std::nullopt);
    }
    // leaving an application before its settle time for the manager stops it
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    // The timer for gimp is still running, so it must be stopped; coming back to gimp then starts
    // it afresh.
    EXPECT_EQ(f.FocusMoved(kManager), Settle::Stop);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.Settled(), 3);
}

TEST(ProfileFollowerTest, KeepLeavesTheMouseAndTheButtonsChoiceStandsUntilTheFocusMoves) {
    ProfileFollower f = Follower();
    f.FocusMoved(kEditor);
    EXPECT_EQ(f.Settled(), std::nullopt) << "no rule, Otherwise keep";
    f.FocusMoved(kGame);
    f.MouseHolds(*f.Settled());
    f.MouseHolds(4);  // the mouse's own button
    EXPECT_EQ(f.FocusMoved(kGame), Settle::Keep);
    EXPECT_EQ(f.FocusMoved(kGimp), Settle::Restart);
    EXPECT_EQ(f.Settled(), 3);
    f.MouseHolds(3);
    f.FocusMoved(kGame);
    EXPECT_EQ(f.Settled(), 2);
}

TEST(ProfileFollowerTest, AMouseThatComesBackGetsTheRuleOfTheApplicationInFocus) {
    ProfileFollower f = Follower();
    f.FocusMoved(kGame);
    f.MouseHolds(*f.Settled());
    f.ForgetMouse();
    // Without ForgetMouse the follower would still count 2 as held and give nothing.
    EXPECT_EQ(f.Settled(), 2);
    f.ForgetMouse();
    f.MouseHolds(2);  // it said it holds it already
    EXPECT_EQ(f.Settled(), std::nullopt);
}

TEST(ProfileFollowerTest, RulesReadAgainApplyFromTheNextFocusChange) {
    ProfileFollower f = Follower();
    f.FocusMoved(kEditor);
    EXPECT_EQ(f.Settled(), std::nullopt);
    f.SetRules(FollowRules::Parse("[Follow]\nOtherwise=1\n", "Follow.ini", 5, {}));
    f.FocusMoved(kGame);
    // The new rules no longer name the game, so it falls to Otherwise and gets 1 instead of the
    // earlier 2.
    EXPECT_EQ(f.Settled(), 1);
}

}  // namespace
}  // namespace orvane
