// orvanectl's rules of Follow.ini from a program folder of its own: the edits
// keep every other line, refusals write nothing, and the mouse hears nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CtlFixture.h"
#include "ProgramRun.h"

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

class OrvanectlRules : public CtlFixture {
protected:
    OrvanectlRules() : CtlFixture("orvanectl-rules") {}
    void SetUp() override {
        StartInProgramFolder();
        rulesFile = folder / "Follow.ini";
    }
    // Runs after each test, so a test added to this class must not send the mouse anything either.
    void TearDown() override { EXPECT_EQ(Mouse("log"), "ok 0") << "a rule command talked to the mouse"; }

    // The names in the program folder, to see that no temporary file is left.
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        // The order of a directory iteration is unspecified, so the names are sorted before lists
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path rulesFile;
};

TEST_F(OrvanectlRules, EditsKeepCommentsAndUnknownLines) {
    std::ofstream(rulesFile) << "; my rules\n"
                                "[Follow]\n"
                                "Otherwise=keep\n"
                                "# games first\n"
                                "[Rules]\n"
                                "steam_app_*=2\n"
                                "something odd\n"
                                "org.gimp.GIMP = 3\n"
                                "\n"
                                "[Extra]\n"
                                "Kept=yes\n";

    // A new rule goes after the last rule and before the blank line, so it stays within [Rules].
    EXPECT_EQ(RunCtl({"rule", "add", "firefox", "4"}).status, 0);
    // The pattern matches an existing rule except for case, so that rule gets the new profile in
    // its place and keeps its spelling.
    EXPECT_EQ(RunCtl({"rule", "add", "STEAM_APP_*", "5"}).status, 0);
    // The rule is found despite other case and the spaces around its equals sign.
    EXPECT_EQ(RunCtl({"rule", "remove", "org.gimp.gimp"}).status, 0);
    EXPECT_EQ(RunCtl({"rule", "otherwise", "1"}).status, 0);

    EXPECT_EQ(Slurp(rulesFile),
              "; my rules\n"
              "[Follow]\n"
              "Otherwise=1\n"
              "# games first\n"
              "[Rules]\n"
              "steam_app_*=5\n"
              "something odd\n"
              "firefox=4\n"
              "\n"
              "[Extra]\n"
              "Kept=yes\n");
    const CtlRun listed = RunCtl({"rules"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "steam_app_*: profile 5\nfirefox: profile 4\notherwise: profile 1\n");
    EXPECT_EQ(listed.err, rulesFile.string() + ":7: there is no '=' in it; the line is skipped\n" +
                              rulesFile.string() + ":10: unknown section [Extra]; its lines are skipped\n");
}

// The order decides which rule wins: a rule moves to its place, and the lines
// between the rules stay where they are.
TEST_F(OrvanectlRules, MoveGivesARuleItsPlaceInTheOrder) {
    // Carriage returns are part of what must survive: an edit that wrote bare newlines would fail
    // the comparisons below.
    std::ofstream(rulesFile) << "[Rules]\r\n"
                                "alpha=1\r\n"
                                "; then the games\r\n"
                                "beta=2\r\n"
                                "broken line\r\n"
                                "gamma=3\r\n"
                                "delta=4\r\n";
    // Each move starts from the result of the one before. The rules change places among the lines
    // that hold rules, while the comment and the broken line keep theirs: with delta moved to 1,
    // the four rule lines read delta, alpha, beta, gamma. The last case repeats a move already
    // made, which succeeds and changes nothing.
    const struct {
        std::vector<std::string> args;
        const char* rules;  // the file's [Rules] lines afterwards
    } moves[] = {
        {{"rule", "move", "DELTA", "1"},
         "delta=4\r\n; then the games\r\nalpha=1\r\nbroken line\r\nbeta=2\r\ngamma=3\r\n"},
        {{"rule", "move", "delta", "4"},
         "alpha=1\r\n; then the games\r\nbeta=2\r\nbroken line\r\ngamma=3\r\ndelta=4\r\n"},
        {{"rule", "move", "beta", "3"},
         "alpha=1\r\n; then the games\r\ngamma=3\r\nbroken line\r\nbeta=2\r\ndelta=4\r\n"},
        {{"rule", "move", "beta", "3"},
         "alpha=1\r\n; then the games\r\ngamma=3\r\nbroken line\r\nbeta=2\r\ndelta=4\r\n"},
    };
    for (const auto& move : moves) {
        const CtlRun r = RunCtl(move.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Slurp(rulesFile), std::string("[Rules]\r\n") + move.rules) << move.args[2] << move.args[3];
    }
    EXPECT_EQ(RunCtl({"rules"}).out,
              "alpha: profile 1\ngamma: profile 3\nbeta: profile 2\ndelta: profile 4\n"
              "otherwise: keep\n");
}

TEST_F(OrvanectlRules, FirstRuleMakesTheFile) {
    // Removing from a file that does not exist fails without creating it, and the listing then
    // falls back to keep.
    const CtlRun none = RunCtl({"rule", "remove", "steam_app_*"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "orvanectl: there is no rule for 'steam_app_*' in " + rulesFile.string() + "\n");
    EXPECT_FALSE(fs::exists(rulesFile));
    EXPECT_EQ(RunCtl({"rules"}).out, "otherwise: keep\n");

    EXPECT_EQ(RunCtl({"rule", "add", "steam_app_*", "2"}).status, 0);
    EXPECT_EQ(RunCtl({"rule", "add", "org.gimp.GIMP", "3"}).status, 0);

    const std::string text = Slurp(rulesFile);
    // The new file opens with a comment whose wording is left free; only the sections and the
    // rules in the order they were added are fixed.
    EXPECT_TRUE(text.starts_with("; ")) << text;
    EXPECT_TRUE(text.ends_with("[Follow]\nOtherwise=keep\n[Rules]\nsteam_app_*=2\norg.gimp.GIMP=3\n"))
        << text;
    const CtlRun listed = RunCtl({"rules"});
    EXPECT_EQ(listed.out, "steam_app_*: profile 2\norg.gimp.GIMP: profile 3\notherwise: keep\n");
    EXPECT_EQ(listed.err, "");
}

TEST_F(OrvanectlRules, RefusalsWriteNothing) {
    // Written with carriage returns, so a refusal that wrote the same rules back with plain
    // newlines would be noticed too.
    const std::string before = "[Rules]\r\nsteam_app_*=2\r\n";
    std::ofstream(rulesFile) << before;
    const std::vector<std::string> namesBefore = FolderNames();
    // Status 2 marks an argument wrong in itself, status 1 one that does not fit what the library
    // or the file holds. So position 0 gives 2, but position 2 gives 1, as the file has a single
    // rule. Patterns the file format would misread are refused: one with an equals sign would be
    // split there, one starting with a bracket would look like a section, and one starting with a
    // semicolon like a comment. The bracket in steam[0-9 is character 6, counted from 1.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } refusals[] = {
        {{"rule", "add", "steam[0-9", "2"}, 2, "the '[' at character 6 has no closing ']'"},
        {{"rule", "add", "a=b", "2"}, 2, "a pattern cannot hold '='"},
        {{"rule", "add", "[ab]*", "2"}, 2, "a pattern cannot begin with '['"},
        {{"rule", "add", ";x", "2"}, 2, "a pattern cannot begin with ';' or '#'"},
        {{"rule", "add", "", "2"}, 2, "the pattern is empty"},
        {{"rule", "add", "foot", "6"}, 2, "a profile from 1 to 5, not '6'"},
        {{"rule", "add", "steam_app_*", "0"}, 2, "a profile from 1 to 5, not '0'"},
        {{"rule", "add", "foot", "two"}, 1, "the library has no profile 'two'"},
        {{"rule", "add", "foot", "keep"}, 2, "a profile from 1 to 5 or a library profile's name, not 'keep'"},
        {{"rule", "otherwise", "never"}, 1, "the library has no profile 'never'"},
        {{"rule", "otherwise", "+1"}, 2, "rule otherwise takes keep or a profile from 1 to 5 or a library profile's name"},
        {{"rule", "otherwise", "9"}, 2, "not '9'"},
        {{"rule", "change", "foot"}, 2, "rule takes add, remove, move or otherwise"},
        {{"rule", "move", "steam_app_*", "0"}, 2, "rule move takes a position from 1, not '0'"},
        {{"rule", "move", "steam_app_*", "first"}, 2, "rule move takes a position from 1, not 'first'"},
        {{"rule", "move", "steam_app_*"}, 2, "wrong number of arguments for rule"},
        {{"rule", "move", "steam_app_*", "2"}, 1, "a rule moves to a position from 1 to 1, not 2"},
        {{"rule", "move", "foot", "1"}, 1, "there is no rule for 'foot'"},
        {{"rule", "add", "foot"}, 2, "wrong number of arguments for rule"},
        {{"rules", "foot"}, 2, "wrong number of arguments for rules"},
        {{"rule", "remove", "foot"}, 1, "there is no rule for 'foot'"},
    };
    for (const auto& refusal : refusals) {
        const CtlRun r = RunCtl(refusal.args);
        EXPECT_EQ(r.status, refusal.status) << refusal.args[1];
        EXPECT_NE(r.err.find(refusal.message), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(rulesFile), before) << refusal.args[1];
        // The folder is compared as well, so a temporary file left by a refused edit would show.
        EXPECT_EQ(FolderNames(), namesBefore);
    }
}

TEST_F(OrvanectlRules, RulesAddedAtOnceAreAllKept) {
    constexpr int kWriters = 24;
    // The shell starts 24 writers in the background, with the path after the script as its $0.
    // Every writer edits the same file; if two read the same old text, the later write would drop
    // the earlier rule.
    const ProgramResult r = RunProgram(
        "/bin/sh",
        {"-c",
         "for i in $(seq " + std::to_string(kWriters) + "); do \"$0\" rule add \"app$i\" 2 & done; wait",
         (folder / "orvanectl").string()},
        {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string(), "DISPLAY="});
    // A plain wait gives 0 whatever its children returned, so this shows only that the shell ran;
    // the listing tells whether each writer succeeded.
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string listed = RunCtl({"rules"}).out;
    // The colon after the number keeps app1 from being found in app11.
    for (int i = 1; i <= kWriters; ++i)
        EXPECT_NE(listed.find("app" + std::to_string(i) + ": profile 2\n"), std::string::npos) << i << listed;
    // The exact list also shows that the writers left no temporary or lock file behind.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Database", "Follow.ini", "libCaspel.so",
                                                       "libTamsel.so", "orvanectl"}));
}

TEST_F(OrvanectlRules, WhatTheFileHoldsIsPrintedWithControlCharactersEscaped) {
    // C2 9B is U+009B in UTF-8, a control character that terminals may take like ESC and a
    // bracket. The literal is split after it because the digit 2 would otherwise be read as part
    // of the hex escape.
    std::ofstream(rulesFile) << "[Rules]\nterm\xC2\x9B"
                                "2J=2\n[Ex\x1B[2Jtra]\n";
    const CtlRun listed = RunCtl({"rules"});
    EXPECT_EQ(listed.out, "term\\xC2\\x9B2J: profile 2\notherwise: keep\n");
    EXPECT_EQ(listed.err,
              rulesFile.string() + ":3: unknown section [Ex\\x1B[2Jtra]; its lines are skipped\n");
    // The same escaping holds for text that comes from the command line, not only for what the
    // file contains.
    const CtlRun removed = RunCtl({"rule", "remove", "a\x1B[2J"});
    EXPECT_NE(removed.err.find("there is no rule for 'a\\x1B[2J'"), std::string::npos) << removed.err;
}

}  // namespace
