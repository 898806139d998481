// A follower's end as the tray and the manager read it: its last line's word
// for what the desktop lacks, and the text that names that lack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FollowerEnd.h"

namespace orvane {

namespace {

// Goes round in a circle: Tagged() writes a lack into a line and FromLastLine() must read the same
// lack and words back. A new lack needs a row here, since the table is written out by hand.
TEST(FollowerEnd, EachLackHasItsWordAndItsText) {
    const struct {
        FocusLack lack;
        const char* word;
        const char* key;
    } cases[] = {
        {FocusLack::NoDisplay, "no-display", "Str_FocusLackNoDisplay"},
        {FocusLack::DisplayUnreachable, "display-unreachable", "Str_FocusLackDisplayUnreachable"},
        {FocusLack::NoForeignToplevel, "no-foreign-toplevel", "Str_FocusLackNoForeignToplevel"},
        {FocusLack::NoWindowManager, "no-window-manager", "Str_FocusLackNoWindowManager"},
        {FocusLack::NoActiveWindow, "no-active-window", "Str_FocusLackNoActiveWindow"},
        {FocusLack::NotGamescope, "not-gamescope", "Str_FocusLackNotGamescope"},
        {FocusLack::KWinScriptMissing, "kwin-script-missing", "Str_FocusLackKWinScriptMissing"},
        {FocusLack::KWinScriptRefused, "kwin-script-refused", "Str_FocusLackKWinScriptRefused"},
        {FocusLack::GnomeExtensionOff, "gnome-extension-off", "Str_GnomeExtensionOff"},
        {FocusLack::GnomeExtensionFailed, "gnome-extension-failed", "Str_FocusLackGnomeExtensionFailed"},
        {FocusLack::GnomeExtensionOutOfDate, "gnome-extension-out-of-date",
         "Str_FocusLackGnomeExtensionOutOfDate"},
        {FocusLack::GnomeShellSilent, "gnome-shell-silent", "Str_FocusLackGnomeShellSilent"},
        {FocusLack::Other, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusLackWord(c.lack), c.word) << c.key;
        EXPECT_EQ(FocusLackKey(c.lack).toStdString(), c.key) << c.word;
        // The program's name is put in front as on a real last line; getting back just "why" shows
        // that both it and the tag are taken off.
        const FollowerEnd end =
            FollowerEnd::FromLastLine(QStringLiteral("orvanectl: ") + Tagged({c.lack, "why"}).c_str());
        EXPECT_EQ(end.lack, c.lack) << c.word;
        EXPECT_EQ(end.words.toStdString(), "why") << c.word;
    }
}

// the other languages are held to English's keys where the string files are tested
TEST(FollowerEnd, EveryLacksTextIsInTheEnglishStringFile) {
    // The test depends on this variable pointing at the program's folder and fails at once without
    // it.
    const char* folder = std::getenv("ORVANE_PROGRAM_DIR");
    ASSERT_TRUE(folder);
    std::ifstream file(std::filesystem::path(folder) / "String" / "English" / "gPelmarCenter.xml");
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, so each key below is then reported as
    // not found.
    text << file.rdbuf();
    for (const FocusLackText& lack : kFocusLackTexts) {
        const std::string key = QString::fromUtf16(lack.key).toStdString();
        // This is a plain text search, so the element must be written exactly this way. The
        // closing quote is part of it, so a longer id that merely begins with the key does not
        // count.
        EXPECT_NE(text.str().find("<String id=\"" + key + "\">"), std::string::npos) << key;
    }
}

// A tag counts when its word is known and a space and some words follow. An unknown word, a
// missing space or nothing after the tag leaves the brackets in the words, so no part of the
// message is lost.
TEST(FollowerEnd, ALineWithoutAKnownWordIsTheFollowersWordsAlone) {
    const struct {
        const char* line;
        const char* words;
    } cases[] = {
        {"orvanectl: a follower runs in this session already: process 12",
         "a follower runs in this session already: process 12"},
        {"orvanectl: [no-such-lack] a newer follower's reason", "[no-such-lack] a newer follower's reason"},
        {"orvanectl: [no-display]without a space", "[no-display]without a space"},
        {"  orvanectl: [no-display]  ", "[no-display]"},
        {"Segmentation fault", "Segmentation fault"},
    };
    for (const auto& c : cases) {
        const FollowerEnd end = FollowerEnd::FromLastLine(QString::fromUtf8(c.line));
        // Other is what a caller gets for any of these lines, even the two that hold the known
        // word no-display.
        EXPECT_EQ(end.lack, FocusLack::Other) << c.line;
        EXPECT_EQ(end.words.toStdString(), c.words) << c.line;
    }
}

}  // namespace

}  // namespace orvane
