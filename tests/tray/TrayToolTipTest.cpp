/*
 * Checks the exact text TrayToolTip makes from a TrayState and a set of TrayTexts. Small builders
 * make the states, the more special ones starting from the plainer ones, and two tables pair each
 * state with the text expected for it. One table uses English texts and the other German ones,
 * which shows which parts are translated and which are passed through as the follower worded them.
 * A last test covers the length limit on an application's id. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "TrayToolTip.h"

namespace orvane {

namespace {

// The profile has three forms: one that stands at the start of a line, one that ends a line after
// the application and rule, and one for a profile that was kept. Mixing them up shows in the
// expected texts as a wrong capital or a missing "kept".
TrayTexts EnglishTexts() {
    TrayTexts texts;
    texts.profile = QStringLiteral("Profile %d");
    texts.chosenProfile = QStringLiteral("profile %d");
    texts.keptProfile = QStringLiteral("profile %d kept");
    texts.rule = QStringLiteral("rule %s");
    texts.otherwise = QStringLiteral("no rule matched");
    texts.noMouse = QStringLiteral("No mouse connected");
    texts.paused = QStringLiteral("Following applications is paused");
    texts.cannotFollow = QStringLiteral("Cannot follow applications: %s");
    texts.extensionOff = QStringLiteral("GNOME Shell extension: not enabled");
    texts.extensionNextLogin = QStringLiteral("GNOME Shell extension: log in again to start it");
    return texts;
}

// The expected text is UTF-8 and compared whole, line breaks included. The first field only labels
// a failure.
struct ToolTipCase {
    const char* what;
    TrayState state;
    const char* expected;
};

// A state with a running follower. Empty application and rule stand for a profile the user chose.
// The rule is a pattern, or one of the words "otherwise" and "keep", which get a text of their own
// instead of being shown as a pattern.
TrayState Following(int profile, const char* application, const char* rule, bool following = true) {
    TrayState state;
    state.activeProfile = profile;
    state.profileCount = 5;
    state.mouseConnected = true;
    state.application = QString::fromUtf8(application);
    state.rule = QString::fromUtf8(rule);
    state.following = following;
    state.followerRunning = true;
    return state;
}

// A state in which no follower is set up, so the tooltip has only the mouse to speak of. Profile 0
// means not known: with a mouse it gives an empty tooltip, without one the text for no mouse.
TrayState Direct(int profile, bool connected) {
    TrayState state;
    state.activeProfile = profile;
    state.profileCount = 5;
    state.mouseConnected = connected;
    return state;
}

// Keeps profile 2 and a connected mouse, so the problem has to appear as a second line below the
// profile and not in place of it.
TrayState Unstarted(const char* problem) {
    TrayState state = Direct(2, true);
    state.followerProblem = QString::fromUtf8(problem);
    return state;
}

// Sets the extension's state without any follower problem, so the second line comes from the
// extension alone.
TrayState UnderGnome(TrayExtension extension) {
    TrayState state = Direct(2, true);
    state.extension = extension;
    return state;
}

// The later cases guard against text from outside. Control characters become visible escapes, as
// byte 1b becomes \x1B, and angle brackets become ‹ and ›, so a tooltip that renders markup shows
// them as text. A value put into a text must not be searched for conversions again: application
// "a%sb" with rule "%d*" has to give "a%sb — rule %d* — profile 2", both conversions untouched.
TEST(TrayToolTip, SaysTheProfileAndWhoChoseIt) {
    const ToolTipCase cases[] = {
        {"mouse alone", Direct(2, true), "Profile 2"},
        {"no mouse", Direct(0, false), "No mouse connected"},
        {"profile not known yet", Direct(0, true), ""},
        {"a rule chose it", Following(2, "steam_app_730", "steam_app_*"),
         "steam_app_730 — rule steam_app_* — profile 2"},
        {"the otherwise line chose it", Following(1, "xterm", "otherwise"),
         "xterm — no rule matched — profile 1"},
        {"no rule matched and the otherwise line kept it", Following(2, "xterm", "keep"),
         "xterm — no rule matched — profile 2 kept"},
        {"chosen by the user under a follower", Following(4, "", ""), "Profile 4"},
        {"follower paused", Following(3, "", "", false), "Profile 3\nFollowing applications is paused"},
        {"control characters from outside escaped", Following(2, "evil\x1b[2J", "e*\x07"),
         "evil\\x1B[2J — rule e*\\x07 — profile 2"},
        {"markup in an id stays text", Following(2, "<img src=x>", "<b>*"),
         "‹img src=x› — rule ‹b›* — profile 2"},
        {"a conversion in a pattern stays text", Following(2, "a%sb", "%d*"), "a%sb — rule %d* — profile 2"},
        {"a follower that could not start", Unstarted("no desktop session to follow"),
         "Profile 2\nCannot follow applications: no desktop session to follow"},
        {"GNOME Shell without the extension", UnderGnome(TrayExtension::Off),
         "Profile 2\nGNOME Shell extension: not enabled"},
        {"the extension enabled for the next login", UnderGnome(TrayExtension::NextLogin),
         "Profile 2\nGNOME Shell extension: log in again to start it"},
        {"its reason stays text", Unstarted("<b>\x1b%s"),
         "Profile 2\nCannot follow applications: ‹b›\\x1B%s"},
    };
    for (const ToolTipCase& c : cases)
        EXPECT_EQ(TrayToolTip(c.state, EnglishTexts()).toStdString(), c.expected) << c.what;
}

// The lack selects a translated text, and the words are what is shown when there is none. The
// extension is a separate field because the tray may or may not have seen the shell's state
// itself.
TrayState UnstartedFor(FocusLack lack, const char* words, TrayExtension extension = TrayExtension::Nothing) {
    TrayState state = Unstarted(words);
    state.followerLack = lack;
    state.extension = extension;
    return state;
}

TEST(TrayToolTip, NamesWhatTheDesktopLacksInTheUsersLanguage) {
    // Only the texts these cases reach are set. A new case that needs another one, such as the
    // text for no mouse, has to add it here.
    TrayTexts german;
    german.profile = QStringLiteral("Profil %d");
    german.cannotFollow = QStringLiteral("Den Anwendungen kann nicht gefolgt werden: %s");
    german.extensionOff = QStringLiteral("GNOME-Shell-Erweiterung: nicht aktiviert");
    // NoDisplay has an entry without text, while Other has no entry at all. Both have to fall back
    // to the follower's own words.
    german.lacks = {
        {FocusLack::NoActiveWindow, QStringLiteral("der Fenstermanager setzt _NET_ACTIVE_WINDOW nicht")},
        {FocusLack::GnomeExtensionOff, german.extensionOff},
        {FocusLack::NoDisplay, QString()}};
    // The last two cases differ only in the extension's state. With Off the tray already has a
    // line for it, so the follower's problem is left out and the fact is not told twice. With the
    // default the lack's text goes into the "cannot follow" line instead.
    const ToolTipCase cases[] = {
        {"a lack the follower named", UnstartedFor(FocusLack::NoActiveWindow, "the X display :1 has ..."),
         "Profil 2\nDen Anwendungen kann nicht gefolgt werden: der Fenstermanager setzt _NET_ACTIVE_WINDOW "
         "nicht"},
        {"a lack the string file has no text for", UnstartedFor(FocusLack::NoDisplay, "no desktop session"),
         "Profil 2\nDen Anwendungen kann nicht gefolgt werden: no desktop session"},
        {"no lack named", UnstartedFor(FocusLack::Other, "cannot start orvanectl"),
         "Profil 2\nDen Anwendungen kann nicht gefolgt werden: cannot start orvanectl"},
        {"the extension, which the tray names itself",
         UnstartedFor(FocusLack::GnomeExtensionOff, "not enabled", TrayExtension::Off),
         "Profil 2\nGNOME-Shell-Erweiterung: nicht aktiviert"},
        {"the extension, where the tray does not see the shell",
         UnstartedFor(FocusLack::GnomeExtensionOff, "not enabled"),
         "Profil 2\nDen Anwendungen kann nicht gefolgt werden: GNOME-Shell-Erweiterung: nicht aktiviert"},
    };
    for (const ToolTipCase& c : cases)
        EXPECT_EQ(TrayToolTip(c.state, german).toStdString(), c.expected) << c.what;
}

TEST(TrayToolTip, CutsAnOverlongIdBeforeItIsShown) {
    const std::string id(4000, 'a');
    const QString shown = TrayToolTip(Following(2, id.c_str(), "a*"), EnglishTexts());
    // Of 4000 characters 255 are kept, and the separator has to come directly after them, so
    // neither a longer id nor a mark for the cut would pass.
    EXPECT_TRUE(shown.startsWith(QString(255, QLatin1Char('a')) + QStringLiteral(" — "))) << shown.size();
}

}  // namespace

}  // namespace orvane
