/*
 * Runs the tool's Install command in a copied program folder and checks how it reports that no
 * browser can be opened. Stub programs stand in for xdg-open and the window programs, and leave
 * files behind that show whether and how they were called. The language must be recorded with or
 * without a browser.
 */
#include <gtest/gtest.h>

#include "ProgramFolderCopy.h"

namespace {

const std::string kMessage =
    "Orvane: Orvane System need you to install Internet Explorer 6 or above before it can work.\n";

TEST(BrowserCheck, WithoutHandlerTellsOnStderrAndStillRecordsLanguage) {
    ProgramFolderCopy copy;
    copy.write("Setup.ini", "[SystemInfo.Desc]\r\nLanguage=English\r\n");

    const auto result = copy.run({"Install", "Deutsch"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errorOutput, kMessage);
    // English has become Deutsch, so the missing browser did not end the command early.
    EXPECT_EQ(copy.read("Setup.ini"), "[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n");
}

TEST(BrowserCheck, WithHandlerSaysNothing) {
    ProgramFolderCopy copy;
    copy.addProgram("xdg-open", "exit 0");
    // The stub leaves a file if it is ever run, so the file's absence shows that no window was
    // opened.
    copy.addProgram("xmessage", ": > \"$HOME/window-opened\"");

    const auto result = copy.run({"Install", "Deutsch"}, {{"DISPLAY", ":99"}});

    EXPECT_EQ(result.errorOutput, "");
    EXPECT_FALSE(std::filesystem::exists(copy.root() / "window-opened"));
}

// The window program gets caption and text as arguments of their own, never
// through a shell; a stub records them one per line.
TEST(BrowserCheck, WithoutHandlerShowsWindowWhenDisplayExists) {
    struct Program {
        const char* name;
        std::string expectedArguments;
    };
    const std::string text =
        "Orvane System need you to install Internet Explorer 6 or above before it can work.";
    for (const Program& program :
         {Program{"xmessage", "-center\n-title\nOrvane\n-buttons\nOK\n" + text + "\n"},
          Program{"zenity", "--info\n--no-markup\n--title=Orvane\n--text=" + text + "\n"}}) {
        SCOPED_TRACE(program.name);
        ProgramFolderCopy copy;
        // The quoted "$@" keeps each argument whole: the long text must arrive as one line, where
        // a text split at its blanks would give a line per word.
        copy.addProgram(program.name, "for a in \"$@\"; do echo \"$a\"; done > \"$HOME/window-arguments\"");

        const auto result = copy.run({"Install", "Deutsch"}, {{"DISPLAY", ":99"}});

        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errorOutput, kMessage);
        EXPECT_EQ(copy.read(copy.root() / "window-arguments"), program.expectedArguments);
    }
}

}  // namespace
