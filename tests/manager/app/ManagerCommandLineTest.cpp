/*
 * Checks how Parse sorts the words of a command line into options, a recording path and the words
 * that name the mouse. An unknown option is reported in a field of the result and does not stop
 * the parsing.
 */
#include <gtest/gtest.h>

#include "ManagerCommandLine.h"

using namespace orvane;

namespace {

// The words left over are joined by one blank in their order, so "12" and "ab" give "12 ab"
// although an option stands between them.
TEST(ManagerCommandLine, OptionsStandAnywhereAndTheOtherWordsNameTheMouse) {
    const auto line = ManagerCommandLine::Parse({"12", "--application-rules", "ab"});
    EXPECT_TRUE(line.rules);
    EXPECT_FALSE(line.help);
    EXPECT_FALSE(line.version);
    EXPECT_EQ(line.device, "12 ab");
    EXPECT_EQ(line.unknown, "");
    EXPECT_TRUE(ManagerCommandLine::Parse({"12", "ab", "-h"}).help);
    EXPECT_TRUE(ManagerCommandLine::Parse({"--help"}).help);
    EXPECT_TRUE(ManagerCommandLine::Parse({"--version", "--application-rules"}).version);
}

TEST(ManagerCommandLine, TheFirstUnknownOptionIsNamed) {
    const auto line = ManagerCommandLine::Parse({"--applicationrules", "-x", "--help"});
    // "-x" is unknown as well but does not replace the first one.
    EXPECT_EQ(line.unknown, "--applicationrules");
    EXPECT_TRUE(line.help) << "help is still given";
    EXPECT_EQ(ManagerCommandLine::Parse({"-"}).unknown, "") << "a lone dash is a word";
}

TEST(ManagerCommandLine, RecordTakesThePathThatFollowsIt) {
    const auto line = ManagerCommandLine::Parse({"--record", "12 ab.rec", "12", "ab"});
    EXPECT_EQ(line.record, "12 ab.rec");
    EXPECT_EQ(line.device, "12 ab") << "the path is not a word of the mouse's identifiers";
    EXPECT_EQ(ManagerCommandLine::Parse({"--record"}).unknown, "--record") << "a path is needed";
    // An empty path counts as a missing one.
    EXPECT_EQ(ManagerCommandLine::Parse({"--record", ""}).unknown, "--record");
}

}  // namespace
