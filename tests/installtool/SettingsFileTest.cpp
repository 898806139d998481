/*
 * Runs Wendrel's Install command with the language Deutsch on different Setup.ini contents and
 * compares the file afterwards byte for byte. Each SettingsCase pairs the content before with the
 * exact bytes expected after, and one parameterised test takes every pair through a fresh
 * ProgramFolderCopy. A separate test checks that the changed file keeps its permissions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ProgramFolderCopy.h"

namespace {

struct SettingsCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::optional<std::string> before;  // nothing: no Setup.ini at all
    std::string after;
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsFile : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, ChangesOnlyTheLanguageLine) {
    const SettingsCase& c = GetParam();
    ProgramFolderCopy copy;
    // An empty string still creates the file, so EmptyFile and MissingFile start differently
    // although they expect the same result.
    if (c.before) copy.write("Setup.ini", *c.before);
    // The child's PATH holds only the stubs, and this one succeeds without printing, so it adds
    // nothing to the error output checked below.
    copy.addProgram("xdg-open", "exit 0");

    EXPECT_EQ(copy.run({"Install", "Deutsch"}).errorOutput, "");

    EXPECT_EQ(copy.read("Setup.ini"), c.after);
}

// Section and key match in any letter case and with spaces around them, and only the value
// changes: "  language =  English" becomes "  language =  Deutsch" with its spacing kept. A
// missing key goes after the section's last line that is not blank. Added lines take the file's
// own line ending, or CRLF when there is no line to copy it from.
INSTANTIATE_TEST_SUITE_P(
    Wendrel, SettingsFile,
    testing::Values(
        SettingsCase{"CrlfFileOfAnotherProgram",
                     "; written by the installer\r\n[Other]\r\nA = 1\r\nno equals sign\r\n\r\n"
                     "  [systeminfo.desc]  \r\nFont=Tahoma\r\n  language =  English\r\n# note\r\n"
                     "[Last]\r\nLanguage=Kept\r\n",
                     "; written by the installer\r\n[Other]\r\nA = 1\r\nno equals sign\r\n\r\n"
                     "  [systeminfo.desc]  \r\nFont=Tahoma\r\n  language =  Deutsch\r\n# note\r\n"
                     "[Last]\r\nLanguage=Kept\r\n"},
        SettingsCase{"LfFileWithoutFinalLineEnding", "[SystemInfo.Desc]\nLanguage=English",
                     "[SystemInfo.Desc]\nLanguage=Deutsch"},
        SettingsCase{
            "EveryCopyOfTheSectionAndByteOrderMark",
            "\xEF\xBB\xBF[SystemInfo.Desc]\r\nLanguage=English\r\n[SystemInfo.Desc]\r\nLanguage=Francais\r\n",
            "\xEF\xBB\xBF[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n"},
        SettingsCase{"MissingKeyGoesToTheEndOfItsSection",
                     "[SystemInfo.Desc]\r\nFont=Tahoma\r\n\r\n[Other]\r\nA=1\r\n",
                     "[SystemInfo.Desc]\r\nFont=Tahoma\r\nLanguage=Deutsch\r\n\r\n[Other]\r\nA=1\r\n"},
        SettingsCase{"KeyElsewhereOrCommentedOutIsNotTheKey",
                     "[Other]\nLanguage=English\n[SystemInfo.Desc]\n;Language=Old\n",
                     "[Other]\nLanguage=English\n[SystemInfo.Desc]\n;Language=Old\nLanguage=Deutsch\n"},
        SettingsCase{"MissingKeyInLastLineWithoutEnding", "[SystemInfo.Desc]\nFont=Tahoma",
                     "[SystemInfo.Desc]\nFont=Tahoma\nLanguage=Deutsch"},
        SettingsCase{"MissingSection", "[Other]\nA=1\n",
                     "[Other]\nA=1\n[SystemInfo.Desc]\nLanguage=Deutsch\n"},
        SettingsCase{"MissingSectionAfterUnendedLine", "[Other]\r\nA=1",
                     "[Other]\r\nA=1\r\n[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n"},
        SettingsCase{"EmptyFile", "", "[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n"},
        SettingsCase{"MissingFile", std::nullopt, "[SystemInfo.Desc]\r\nLanguage=Deutsch\r\n"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(SettingsFileAccess, KeepsTheFilesPermissions) {
    ProgramFolderCopy copy;
    copy.write("Setup.ini", "[SystemInfo.Desc]\nLanguage=English\n");
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
    // file that did not take over the mode would show.
    std::filesystem::permissions(copy.settings(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read);
    copy.addProgram("xdg-open", "exit 0");

    copy.run({"Install", "Deutsch"});

    EXPECT_EQ(std::filesystem::status(copy.settings()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Proves that the run did change the file; an untouched one would pass the permission check as
    // well.
    EXPECT_EQ(copy.read("Setup.ini"), "[SystemInfo.Desc]\nLanguage=Deutsch\n");
}

}  // namespace
