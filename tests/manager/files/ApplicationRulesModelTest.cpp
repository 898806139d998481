// The rules dialog's list of Follow.ini: each change is made on the file as it
// is, keeps every line it does not concern, and shows the file as it then is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationRulesModel.h"
#include "FollowRulesFile.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// Comments, a blank line, an unknown section and a line the reader skips, all
// of which every change must keep.
constexpr const char* kBefore =
    "; my rules\r\n"
    "[Follow]\r\n"
    "Otherwise=keep\r\n"
    "\r\n"
    "[Rules]\r\n"
    "; games first\r\n"
    "steam_app_*=2\r\n"
    "firefox=3\r\n"
    "broken line\r\n"
    "org.gimp.GIMP=4\r\n"
    "[Extra]\r\n"
    "kept=as it is\r\n";

// Gives each test a Follow.ini of its own holding kBefore. The helpers read back the file's bytes
// and the model's rows, so a test can check that what is stored and what is listed agree.
class ApplicationRules : public testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so two tests of this fixture running at once in
        // separate processes do not write the same Follow.ini.
        m_folder = fs::temp_directory_path() /
                   ("application-rules-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended before TearDown may have left files here. On a path that does not exist
        // remove_all does nothing.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        Write(kBefore);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Binary mode keeps every \r\n as it is given. Opening truncates, so the text replaces the
    // whole file, and the temporary stream closes at the end of the statement, before anything
    // reads the file again.
    void Write(const std::string& text) { std::ofstream(m_folder / "Follow.ini", std::ios::binary) << text; }
    std::string Text() const {
        std::ifstream in(m_folder / "Follow.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Each row ends with a space, the last one too, which is why the expected lists have a
    // trailing space. A row's library name is not shown here.
    std::string Patterns(const ApplicationRulesModel& model) const {
        std::string shown;
        for (const auto& row : model.Rows()) shown += row.pattern + "=" + std::to_string(row.profile) + " ";
        return shown;
    }

    fs::path m_folder;
};

// Every case starts from kBefore and is checked three ways: the exact bytes of the file, the rows
// listed and the row selected.
TEST_F(ApplicationRules, ChangesTouchOnlyTheirLines) {
    struct Case {
        const char* what;
        // Returns an empty string when the change was made, otherwise the reason for the refusal.
        std::function<std::string(ApplicationRulesModel&)> change;
        const char* rulesAfter;  // the [Rules] lines that differ from kBefore, as the file then holds them
        const char* listed;      // the list after the change
        // A row of the list, not a line of the file: the comment and the broken line do not count,
        // so org.gimp.GIMP is row 2.
        int selected;
    };
    // With tail, the parts of kBefore around the rules. Comparing the whole text shows that
    // comments, the blank line and the unknown section come through a change byte for byte.
    const std::string head = "; my rules\r\n[Follow]\r\nOtherwise=keep\r\n\r\n[Rules]\r\n; games first\r\n";
    const std::string tail = "[Extra]\r\nkept=as it is\r\n";
    const Case cases[] = {
        {"add", [](auto& m) { return m.Add("xterm", 5); },
         "steam_app_*=2\r\nfirefox=3\r\nbroken line\r\norg.gimp.GIMP=4\r\nxterm=5\r\n",
         "steam_app_*=2 firefox=3 org.gimp.GIMP=4 xterm=5 ", 3},
        {"add an existing pattern in another case", [](auto& m) { return m.Add("FIREFOX", 1); },
         "steam_app_*=2\r\nfirefox=1\r\nbroken line\r\norg.gimp.GIMP=4\r\n",
         "steam_app_*=2 firefox=1 org.gimp.GIMP=4 ", 1},
        {"change in place",
         [](auto& m) {
             m.Select(1);
             return m.ChangeSelected("firefox-esr", 5);
         },
         "steam_app_*=2\r\nfirefox-esr=5\r\nbroken line\r\norg.gimp.GIMP=4\r\n",
         "steam_app_*=2 firefox-esr=5 org.gimp.GIMP=4 ", 1},
        {"remove",
         [](auto& m) {
             // The selection stays at 0 after the removal and so lands on firefox, the rule that
             // moved up into the gap.
             m.Select(0);
             return m.RemoveSelected();
         },
         "firefox=3\r\nbroken line\r\norg.gimp.GIMP=4\r\n", "firefox=3 org.gimp.GIMP=4 ", 0},
        {"move up over a skipped line",
         [](auto& m) {
             // Row 2 is org.gimp.GIMP, with the broken line between it and firefox. The two rules
             // trade places, the broken line stays where it was, and the selection follows the
             // moved rule to row 1.
             m.Select(2);
             return m.MoveSelected(-1);
         },
         "steam_app_*=2\r\norg.gimp.GIMP=4\r\nbroken line\r\nfirefox=3\r\n",
         "steam_app_*=2 org.gimp.GIMP=4 firefox=3 ", 1},
        {"move down",
         [](auto& m) {
             m.Select(0);
             return m.MoveSelected(1);
         },
         "firefox=3\r\nsteam_app_*=2\r\nbroken line\r\norg.gimp.GIMP=4\r\n",
         "firefox=3 steam_app_*=2 org.gimp.GIMP=4 ", 1},
    };
    for (const Case& c : cases) {
        Write(kBefore);
        // Made after Write, so that it reads the restored file. The 5 is the highest profile a
        // rule may name, as the refusals' "from 1 to 5" shows.
        ApplicationRulesModel model(m_folder, 5);
        EXPECT_EQ(c.change(model), "") << c.what;
        EXPECT_EQ(Text(), head + c.rulesAfter + tail) << c.what;
        EXPECT_EQ(Patterns(model), c.listed) << c.what;
        EXPECT_EQ(model.Selected(), c.selected) << c.what;
    }
}

TEST_F(ApplicationRules, SkippedLinesAreNamedAsOrvanectlNamesThem) {
    ApplicationRulesModel model(m_folder, 5);
    const std::string path = (m_folder / "Follow.ini").string();
    // Numbers count from 1 over all lines, comments and blanks included: the broken line is the
    // 9th and [Extra] the 11th. The section is reported once at its heading; the line under it
    // gets no entry of its own.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Follow.ini:9: there is no '=' in it; the line is skipped",
         path + ":9: there is no '=' in it; the line is skipped"},
        {"Follow.ini:11: unknown section [Extra]; its lines are skipped",
         path + ":11: unknown section [Extra]; its lines are skipped"},
    };
    std::vector<std::pair<std::string, std::string>> skipped;
    for (const auto& line : model.Skipped()) skipped.emplace_back(line.named, line.whole);
    EXPECT_EQ(skipped, expected);
    EXPECT_FALSE(model.OtherwiseUnreadable());
    // 99 is above the model's 5 profiles, so the value is skipped. The file changes behind the
    // model here, hence the Reload before the checks.
    Write("[Follow]\r\nOtherwise=99\r\n");
    model.Reload();
    EXPECT_TRUE(model.OtherwiseUnreadable());
    // The same answer as for keep, so only OtherwiseUnreadable tells a skipped value from a chosen
    // keep.
    EXPECT_EQ(model.Otherwise(), std::nullopt);
    // An ASSERT, since the next check reads the first element.
    ASSERT_EQ(model.Skipped().size(), 1u);
    EXPECT_EQ(
        model.Skipped()[0].named,
        "Follow.ini:2: Otherwise takes keep or a profile from 1 to 5, not '99'; the line is skipped");
}

TEST_F(ApplicationRules, OtherwiseTakesAProfileALibraryProfileOrKeep) {
    ApplicationRulesModel model(m_folder, 5);
    // A library profile is given as number 0 with a name, and Otherwise() then answers 0. A bare 0
    // without a name is refused, as the test of refusals shows.
    EXPECT_EQ(model.SetOtherwise(RuleTarget{0, "Quake III"}), "");
    EXPECT_EQ(model.Otherwise(), 0);
    EXPECT_EQ(model.OtherwiseLibrary(), "Quake III");
    EXPECT_NE(Text().find("\r\nOtherwise=Quake III\r\n"), std::string::npos);
    // The leading space gets the name refused, and the earlier choice must still stand afterwards.
    EXPECT_NE(model.SetOtherwise(RuleTarget{0, " Arena"}), "") << "a name the file cannot hold";
    EXPECT_EQ(model.OtherwiseLibrary(), "Quake III");
    EXPECT_EQ(model.SetOtherwise(3), "");
    EXPECT_EQ(model.Otherwise(), 3);
    EXPECT_EQ(model.OtherwiseLibrary(), "");
    EXPECT_NE(Text().find("\r\nOtherwise=3\r\n"), std::string::npos);
    // No value writes keep again. That was the value in kBefore, so the file must return to it
    // byte for byte after the changes in between.
    EXPECT_EQ(model.SetOtherwise(std::nullopt), "");
    EXPECT_EQ(model.Otherwise(), std::nullopt);
    EXPECT_EQ(Text(), kBefore);
}

TEST_F(ApplicationRules, ANewFileStartsFromTheCommentedSkeleton) {
    // Without a file the model still opens, with an empty list, and the first change creates the
    // file.
    fs::remove(m_folder / "Follow.ini");
    ApplicationRulesModel model(m_folder, 5);
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(model.Add("alpha", 2), "");
    const std::string text = Text();
    EXPECT_TRUE(text.starts_with("; Profiles that follow the application in focus.")) << text;
    // The skeleton ends its lines with \n alone, unlike kBefore. Its [Rules] section comes last,
    // so the first rule is the end of the file.
    EXPECT_TRUE(text.ends_with("[Follow]\nOtherwise=keep\n[Rules]\nalpha=2\n")) << text;
}

TEST_F(ApplicationRules, RefusedChangesSayWhyAndWriteNothing) {
    struct Case {
        std::function<std::string(ApplicationRulesModel&)> change;
        // A part of the message, enough to tell one refusal from another.
        const char* reason;
    };
    const Case cases[] = {
        {[](auto& m) { return m.Add("steam[0-9", 2); }, "has no closing ']'"},
        {[](auto& m) { return m.Add("a=b", 2); }, "a pattern cannot hold '='"},
        {[](auto& m) { return m.Add(";x", 2); }, "a pattern cannot begin with ';' or '#'"},
        {[](auto& m) { return m.Add("", 2); }, "the pattern is empty"},
        {[](auto& m) { return m.Add("foot", 6); }, "a profile from 1 to 5, not '6'"},
        {[](auto& m) { return m.SetOtherwise(0); }, "a profile from 1 to 5, not '0'"},
        {[](auto& m) {
             // Row 0 is steam_app_*, and the new name meets row 1's firefox regardless of case.
             // Add with a pattern already there changes that rule, but renaming one rule onto
             // another is refused.
             m.Select(0);
             return m.ChangeSelected("Firefox", 2);
         },
         "the pattern 'Firefox' has a rule already"},
        {[](auto& m) {
             m.Select(0);
             return m.MoveSelected(-1);
         },
         "cannot move further"},
        {[](auto& m) {
             // Row 2 is the last rule. The [Extra] section below it is no place to move into.
             m.Select(2);
             return m.MoveSelected(1);
         },
         "cannot move further"},
        {[](auto& m) { return m.RemoveSelected(); }, "no rule is selected"},
    };
    for (const Case& c : cases) {
        // A fresh model has nothing selected. The last case depends on that, so a model must not
        // be shared between cases.
        ApplicationRulesModel model(m_folder, 5);
        // An accepted change returns an empty string, in which no reason is found, so this also
        // fails when a change goes through.
        EXPECT_NE(c.change(model).find(c.reason), std::string::npos) << c.reason;
        EXPECT_EQ(Text(), kBefore) << c.reason;
    }
}

TEST_F(ApplicationRules, ChangesMeetTheFileAsAnotherProgramLeftIt) {
    ApplicationRulesModel model(m_folder, 5);
    model.Select(2);  // org.gimp.GIMP
    // orvanectl removes the rule above it and adds one after it meanwhile
    FollowRulesFile other(m_folder / "Follow.ini", 5);
    // Edits the file directly while the model still lists what it read before.
    ASSERT_TRUE(other.RemoveRule("firefox").Done());
    ASSERT_TRUE(other.SetRule("xterm", 1).Done());
    // The file now holds steam_app_*, org.gimp.GIMP and xterm. The selected rule is found by its
    // pattern, not its old row 2, which would now be xterm; it moves over steam_app_* to row 0.
    EXPECT_EQ(model.MoveSelected(-1), "");
    EXPECT_EQ(Patterns(model), "org.gimp.GIMP=4 steam_app_*=2 xterm=1 ");
    EXPECT_EQ(model.Selected(), 0);
    // a rule removed by the other program is not there to change
    model.Select(1);
    ASSERT_TRUE(other.RemoveRule("steam_app_*").Done());
    // The refusal names the missing pattern, and the list is still brought up to date, as the next
    // check shows.
    EXPECT_NE(model.ChangeSelected("steam", 3).find("there is no rule for 'steam_app_*'"), std::string::npos);
    EXPECT_EQ(Patterns(model), "org.gimp.GIMP=4 xterm=1 ");
}

}  // namespace

namespace {

TEST_F(ApplicationRules, LibraryRulesKeepTheirNamesThroughMovesAndRemovals) {
    Write("[Rules]\r\nquake*=Quake III\r\nfirefox=3\r\n");
    ApplicationRulesModel model(m_folder, 5);
    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(model.Rows()[0].library, "Quake III");
    model.Select(0);
    EXPECT_EQ(model.MoveSelected(1), "");
    EXPECT_EQ(Text(), "[Rules]\r\nfirefox=3\r\nquake*=Quake III\r\n");
    EXPECT_EQ(model.Rows()[1].library, "Quake III");
    // The move took the selection to row 1 along with quake*, so firefox in row 0 has to be
    // selected before the removal.
    model.Select(0);
    EXPECT_EQ(model.RemoveSelected(), "");
    EXPECT_EQ(Text(), "[Rules]\r\nquake*=Quake III\r\n");
}

}  // namespace

namespace {

// A rule changed to a library profile, to another and back to a number keeps
// its place; a name that cannot be one is refused with the reason.
TEST_F(ApplicationRules, ARuleChangesToALibraryProfileWhereItStands) {
    Write("[Rules]\r\nquake*=2\r\nfirefox=3\r\n");
    ApplicationRulesModel model(m_folder, 5);
    model.Select(0);
    EXPECT_EQ(model.ChangeSelected("quake*", RuleTarget{0, "Quake III"}), "");
    EXPECT_EQ(Text(), "[Rules]\r\nquake*=Quake III\r\nfirefox=3\r\n");
    // Pattern and target change together. The selection stays on the renamed rule, so the later
    // changes need no new Select.
    EXPECT_EQ(model.ChangeSelected("quake3*", RuleTarget{0, "Arena"}), "");
    EXPECT_EQ(Text(), "[Rules]\r\nquake3*=Arena\r\nfirefox=3\r\n");
    EXPECT_EQ(model.Rows()[0].library, "Arena");
    EXPECT_NE(model.ChangeSelected("quake3*", RuleTarget{0, " Arena"}), "");
    // An empty library name makes the target a numbered profile, and the 4 replaces the name in
    // the file.
    EXPECT_EQ(model.ChangeSelected("quake3*", RuleTarget{4, {}}), "");
    EXPECT_EQ(Text(), "[Rules]\r\nquake3*=4\r\nfirefox=3\r\n");
    EXPECT_EQ(model.Add("doom", RuleTarget{0, "Doom"}), "");
    EXPECT_EQ(Text(), "[Rules]\r\nquake3*=4\r\nfirefox=3\r\ndoom=Doom\r\n");
}

}  // namespace
