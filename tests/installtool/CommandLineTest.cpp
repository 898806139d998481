/*
 * Runs the tool with one set of arguments per case and compares Setup.ini byte for byte with what
 * that command should leave. Every case must exit with 0 and leave the device database in place,
 * including the ones that come close to Uninstall.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ProgramFolderCopy.h"

namespace {

const std::string kInstalled = "[SystemInfo.Desc]\r\nLanguage=English\r\n";

struct CommandCase {
    // Also used as the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<std::string> arguments;
    // An empty string is not the same as nothing: Install alone writes "Language=" with no value.
    std::optional<std::string> language;  // nothing: Setup.ini stays as it was
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, RecordsLanguageOrDoesNothing) {
    const CommandCase& c = GetParam();
    ProgramFolderCopy copy;
    copy.write("Setup.ini", kInstalled);
    // Stands there to be lost if a near miss such as "uninstall" or "Uninstall " were taken for
    // the real command.
    copy.write("Database/VID1209_PID0001/__default.xml", "<x/>");
    copy.addProgram("xdg-open", "exit 0");

    const auto result = copy.run(c.arguments);

    EXPECT_EQ(result.exitCode, 0);
    const std::string expected =
        c.language ? "[SystemInfo.Desc]\r\nLanguage=" + *c.language + "\r\n" : kInstalled;
    EXPECT_EQ(copy.read("Setup.ini"), expected);
    EXPECT_TRUE(std::filesystem::exists(copy.folder() / "Database/VID1209_PID0001/__default.xml"));
}

// Blanks between the command and the language are dropped, those after it are kept, and separate
// words are joined by one blank. A language with a line break is refused, as it would add an
// [Other] line to Setup.ini.
INSTANTIATE_TEST_SUITE_P(
    Wendrel, CommandLine,
    testing::Values(CommandCase{"InstallWord", {"Install", "Deutsch"}, "Deutsch"},
                    CommandCase{"QuotedWithSeveralBlanks", {"Install   Deutsch"}, "Deutsch"},
                    CommandCase{"QuotedWithOneBlank", {"Install Deutsch"}, "Deutsch"},
                    CommandCase{"WordsJoinedByOneBlank",
                                {"Install", "Chinese", "(Traditional)"},
                                "Chinese (Traditional)"},
                    CommandCase{"TrailingBlanksKept", {"Install", "Deutsch  "}, "Deutsch  "},
                    CommandCase{"InstallAloneWritesEmptyValue", {"Install"}, ""},
                    CommandCase{"LowerCaseInstall", {"install", "Deutsch"}, std::nullopt},
                    CommandCase{"LowerCaseUninstall", {"uninstall"}, std::nullopt},
                    CommandCase{"UninstallWithTrailingText", {"Uninstall", "now"}, std::nullopt},
                    CommandCase{"UninstallWithTrailingBlank", {"Uninstall "}, std::nullopt},
                    CommandCase{"Empty", {}, std::nullopt},
                    CommandCase{"LineBreakInLanguage", {"Install", "Deutsch\r\n[Other]"}, std::nullopt}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
