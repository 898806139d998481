// The tray's menu: the library's profiles by name below the five, chosen by
// name, usable only through a follower with a mouse, and greyed with the reason
// while no follower runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "TestApplication.h"
#include "TrayMenu.h"

namespace orvane {

namespace {

// The %d stands for the profile's number and the %s for the label of the follower's own entry, so
// the reason reads "choose Follow applications". Both texts have to stay in step with the strings
// the test expects.
TrayTexts Texts() {
    TrayTexts texts;
    texts.profile = QStringLiteral("Profile %d");
    texts.following = QStringLiteral("Follow applications");
    texts.libraryNeedsFollower = QStringLiteral("Library profiles need the follower: choose %s");
    return texts;
}

// The count is fixed at five, so library names start at index 5 of what Shown returns. The mid(5)
// calls below depend on that.
TrayState Tray(bool followerRunning, bool mouseConnected) {
    TrayState state;
    state.profileCount = 5;
    state.mouseConnected = mouseConnected;
    state.followerRunning = followerRunning;
    return state;
}

// The menu's visible items up to the first separator: "Profile 1", "Quake (greyed)".
QStringList Shown(QMenu& menu) {
    QStringList shown;
    for (const QAction* item : menu.actions()) {
        // Entries after the first separator are not compared, so a change there does not fail this
        // test.
        if (item->isSeparator()) break;
        if (item->isVisible())
            shown << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    }
    return shown;
}

// Finds the first item with exactly this text, whether visible or not. Null means there is none,
// so a caller has to check before using the result.
QAction* Item(QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text) return item;
    return nullptr;
}

// One menu goes through all the states in turn, so each step also checks that nothing is left over
// from the step before. ShowLibrary and Show are called in both orders, since either may come
// first.
TEST(TrayMenu, ListsTheLibraryBelowTheProfilesGreyedWithTheReasonWithoutAFollower) {
    EnsureTestApplication();
    const TrayTexts texts = Texts();
    TrayMenu menu(texts);
    menu.ShowLibrary({QStringLiteral("Half-Life 2"), QStringLiteral("Quake")});
    menu.Show(Tray(false, true));
    const QStringList greyed = {
        QStringLiteral("Profile 1"),
        QStringLiteral("Profile 2"),
        QStringLiteral("Profile 3"),
        QStringLiteral("Profile 4"),
        QStringLiteral("Profile 5"),
        QStringLiteral("Half-Life 2 (greyed)"),
        QStringLiteral("Quake (greyed)"),
        QStringLiteral("Library profiles need the follower: choose Follow applications (greyed)")};
    EXPECT_EQ(Shown(*menu.Menu()), greyed);

    // With a follower running the reason line disappears, yet both names stay greyed because no
    // mouse is connected.
    menu.Show(Tray(true, false));
    EXPECT_EQ(Shown(*menu.Menu()).mid(5),
              QStringList({QStringLiteral("Half-Life 2 (greyed)"), QStringLiteral("Quake (greyed)")}))
        << "a follower without a mouse has nowhere to put them";

    menu.Show(Tray(true, true));
    // The new list replaces the old one: "Half-Life 2" is gone and "Quake" is there once. No Show
    // follows, so the new items have to take their enabled state from the last one.
    menu.ShowLibrary({QStringLiteral("Doom"), QStringLiteral("Quake")});  // the library changed meanwhile
    EXPECT_EQ(Shown(*menu.Menu()).mid(5), QStringList({QStringLiteral("Doom"), QStringLiteral("Quake")}));
    QStringList chosen;
    QObject::connect(&menu, &TrayMenu::LibraryProfileChosen, [&](const QString& name) { chosen << name; });
    ASSERT_TRUE(Item(*menu.Menu(), QStringLiteral("Quake")));
    Item(*menu.Menu(), QStringLiteral("Quake"))->trigger();
    EXPECT_EQ(chosen, QStringList({QStringLiteral("Quake")}));

    // An empty library without a follower is the case where the reason could be left standing
    // alone; only the five profiles may remain.
    menu.ShowLibrary({});
    menu.Show(Tray(false, true));
    EXPECT_EQ(Shown(*menu.Menu()).size(), 5) << "no library, no reason";
}

}  // namespace

}  // namespace orvane
