/*
 * Hands argument vectors directly to ParseCtlOptions through the Parse helper, with no program or
 * mouse involved. An accepted line is judged by the fields of the returned CtlOptions, a refused
 * one by an empty optional and a reason that is not empty. The tests fix where options may stand,
 * what follows the button command, and how --version and --help get past the check of the command
 * word.
 */
#include <gtest/gtest.h>

#include "CtlOptions.h"

using namespace orvane;

namespace {

// The reason goes to a local string when the caller passes no pointer, so tests of accepted lines
// need not hold one.
std::optional<CtlOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string ignored;
    return ParseCtlOptions(args, error ? *error : ignored);
}

TEST(CtlOptions, OptionsStandBeforeOrAfterTheCommandWord) {
    for (const auto& args :
         {std::vector<std::string>{"--device", "12ab:00Cd", "--profile", "3", "apply", "Mine.xml"},
          std::vector<std::string>{"apply", "--profile", "3", "Mine.xml", "--device", "12ab:00cd"},
          std::vector<std::string>{"apply", "Mine.xml", "--device", "12ab:cd", "--profile", "3"}}) {
        const auto o = Parse(args);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->command, "apply");
        EXPECT_EQ(o->arguments, std::vector<std::string>{"Mine.xml"});
        // Both halves are hexadecimal, in either case and with leading zeros optional: 12ab:00Cd,
        // 12ab:00cd and 12ab:cd give the same address.
        EXPECT_EQ(o->device, (DeviceAddress{0x12AB, 0x00CD}));
        EXPECT_EQ(o->profile, 3);
    }
    const auto focused = Parse({"focused", "--wait", "5"});
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->waitSeconds, 5);
    const auto defaults = Parse({"status"});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->device, kDefaultDevice);
    // A missing --profile leaves the field testing false, so it cannot be taken for a choice of
    // profile 1.
    EXPECT_FALSE(defaults->profile);
}

TEST(CtlOptions, RecordTakesAPathForTheCommandsThatTalkToTheMouse) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--record", "r.rec", "status"},
                                                                  {"follow", "--record", "r.rec"},
                                                                  {"report", "out.json", "--record", "r.rec"},
                                                                  {"button", "1", "left", "--record", "r.rec"}}) {
        const auto o = Parse(args);
        ASSERT_TRUE(o) << args[0];
        EXPECT_EQ(o->recordPath, "r.rec") << args[0];
    }
    EXPECT_FALSE(Parse({"status"})->recordPath);
}

TEST(CtlOptions, AfterButtonDashWordsAreStepsAndOnlyLongOptionsStayOptions) {
    const auto o = Parse({"--profile", "2", "button", "3", "macro", "+LCtrl", "-h", "--mode", "toggle", "--",
                          "--device", "1209:0003", "-(num)"});
    ASSERT_TRUE(o);
    // --mode and --device are taken out together with their values, even between steps; -h, a bare
    // -- and -(num) stay as steps in their order.
    EXPECT_EQ(o->arguments, (std::vector<std::string>{"3", "macro", "+LCtrl", "-h", "--", "-(num)"}));
    EXPECT_EQ(o->mode, ClickMode::Toggle);
    EXPECT_EQ(o->profile, 2);
    EXPECT_EQ(o->device, (DeviceAddress{0x1209, 0x0003}));
    // Before the command word -h still asks for help; only after button does it become a step.
    EXPECT_TRUE(Parse({"-h", "button"})->help);
    EXPECT_TRUE(Parse({"button", "--help"})->help);
    EXPECT_TRUE(Parse({"button", "--version"})->version);
}

// --version needs no command, as --help does, and stands beside one.
TEST(CtlOptions, VersionIsAskedWithOrWithoutACommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"status", "--version"}, {"--version", "fly"}}) {
        const auto o = Parse(args);
        ASSERT_TRUE(o) << args[0];
        EXPECT_TRUE(o->version);
        EXPECT_FALSE(o->help);
    }
    // Long options match whole words: one letter more is an unknown option.
    EXPECT_FALSE(Parse({"--versions"}));
}

TEST(CtlOptions, BadCommandLinesAreRefusedWithAReason) {
    // Each line breaks a rule of words, values or pairing. A device needs two hexadecimal halves,
    // and 12090 is a digit too long; --wait takes whole seconds and refuses 3601; --mode, --wait
    // and --record are refused beside commands that have no use for them.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"fly"},
        {"status", "extra"},
        {"apply", "a.xml", "b.xml"},
        {"profile"},
        {"status", "--device"},
        {"status", "--device", "1209"},
        {"status", "--device", "12090:1"},
        {"status", "--device", "xyz:1"},
        {"apply", "--profile", "0"},
        {"apply", "--profile", "-1"},
        {"apply", "--profile", "two"},
        {"status", "--verbose"},
        {"show", "1"},
        {"dpi"},
        {"dpi", "800", "800", "800"},
        {"button"},
        {"button", "1", "--mode"},
        {"button", "1", "--mode", "fast"},
        {"dpi", "800", "--mode", "toggle"},
        {"button", "1", "left", "--profile", "all"},
        {"rule"},
        {"rule", "remove"},
        {"rule", "otherwise", "1", "2"},
        {"focused", "--wait"},
        {"focused", "--wait", "-1"},
        {"focused", "--wait", "1.5"},
        {"focused", "--wait", "3601"},
        {"focused", "now"},
        {"status", "--wait", "5"},
        {"status", "--record"},
        {"status", "--record", ""},
        {"rules", "--record", "r.rec"},
        {"focused", "--record", "r.rec"},
        {"report", "a.json", "b.json"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << testing::PrintToString(args);
        // Only the presence of a reason is checked, so its wording can change without touching
        // this table.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
