// The rules of Follow.ini: which profile an application's ids choose, and how
// lines that cannot be understood are named and skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FollowRules.h"

using namespace orvane;

namespace {

// Checks the path from the text of a rules file to the profile chosen for a window: the text is
// parsed into rules and messages, and the rules are then asked with the window's ids. Rules are
// tried from the top and the first that matches any id wins; failing that, the Otherwise setting
// applies, or nothing is chosen. A line that cannot be used yields one message and leaves the
// other lines in force, so the tests compare the messages as well as the rules that remain.
// Further cases cover loading from disk, making a pattern from an id, and library profiles with
// their slots.
constexpr int kProfiles = 5;

struct Parsed {
    FollowRules rules;
    std::vector<std::string> messages;
};

// No file is read here: "Follow.ini" is only the name put before the line number in messages. They
// are gathered in the order they are reported, which the comparisons rely on.
Parsed Parse(std::string_view text, int profiles = kProfiles) {
    Parsed parsed;
    parsed.rules = FollowRules::Parse(text, "Follow.ini", profiles, [&](const std::string& message) {
        parsed.messages.push_back(message);
    });
    return parsed;
}

// The rules in their order, as "PATTERN=N".
std::vector<std::string> Listed(const FollowRules& rules) {
    // A rule that names a library profile has the number 0 and would be listed as "PATTERN=0".
    std::vector<std::string> listed;
    for (const auto& rule : rules.Rules())
        listed.push_back(rule.pattern + "=" + std::to_string(rule.profile));
    return listed;
}

// The order is part of the test: org.gimp.GIMP stands above *gimp*, so that an id matching both
// shows which one wins. The blanks around one '=' must be dropped from pattern and value. In the
// file the escaped rule reads a\*b, the second backslash being C++ escaping.
constexpr std::string_view kRulesFile =
    "; which profile for which application\n"
    "[Follow]\n"
    "Otherwise=keep\n"
    "[Rules]\n"
    "steam_app_*=2\n"
    "org.gimp.GIMP = 3\n"
    "*gimp*=4\n"
    "kitty-[0-9]=1\n"
    "term[!0-9]=5\n"
    "a\\*b=1\n"
    "vlc?=2\n"
    "*[[:digit:]][[:upper:]]=3\n"
    "Navigator=5\n";

// The ids all belong to one window. An empty profile means that no rule matched and, with
// Otherwise=keep in the rules above, that the current profile stays.
struct MatchCase {
    const char* name;
    std::vector<std::string> ids;
    std::optional<int> profile;
};

// GoogleTest finds this overload through the argument's type and prints the name for a parameter,
// in place of the bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class FollowRulesMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(FollowRulesMatch, ChoosesTheFirstMatchingRule) {
    const Parsed parsed = Parse(kRulesFile);
    // A rule skipped by the parser would let the cases that expect no match pass for the wrong
    // reason, so the rules have to be read without a message first.
    ASSERT_EQ(parsed.messages, std::vector<std::string>{});
    EXPECT_EQ(parsed.rules.ProfileFor(GetParam().ids), GetParam().profile);
}

// A pattern has to cover the whole id: kitty-[0-9] takes kitty-7 but not kitty-42, where the 2 is
// left over. For x1a, the star takes x, the digit class 1 and the upper-case class a, since letter
// case is ignored in classes too, which gives 3. Rule order goes before id order: for Navigator
// and steam_app_9 the steam rule stands higher in the file, so the answer is 2 although its id
// comes second.
INSTANTIATE_TEST_SUITE_P(Globs, FollowRulesMatch,
                         testing::Values(MatchCase{"StarMatchesTheRest", {"steam_app_730"}, 2},
                                         MatchCase{"StarMatchesNothingToo", {"steam_app_"}, 2},
                                         MatchCase{"LetterCaseOfTheId", {"STEAM_App_1"}, 2},
                                         MatchCase{"LetterCaseOfThePattern", {"org.gimp.gimp"}, 3},
                                         MatchCase{"FirstFromTheTopWins", {"org.gimp.GIMP"}, 3},
                                         MatchCase{"LaterRuleWhenTheFirstMisses", {"gimp-2.10"}, 4},
                                         MatchCase{"WholeIdOnly", {"xsteam_app_1"}, std::nullopt},
                                         MatchCase{"RangeInSet", {"kitty-7"}, 1},
                                         MatchCase{"RangeTakesOneCharacter", {"kitty-42"}, std::nullopt},
                                         MatchCase{"NegatedSetMatches", {"termx"}, 5},
                                         MatchCase{"NegatedSetRefuses", {"term1"}, std::nullopt},
                                         MatchCase{"EscapedStarIsAStar", {"a*b"}, 1},
                                         MatchCase{"EscapedStarIsNoWildcard", {"axb"}, std::nullopt},
                                         MatchCase{"QuestionMarkIsOneCharacter", {"vlc2"}, 2},
                                         MatchCase{"QuestionMarkIsNotNone", {"vlc"}, std::nullopt},
                                         MatchCase{"ClassesFoldLetterCase", {"x1a"}, 3},
                                         // an X11 window gives its WM_CLASS instance and class
                                         MatchCase{"EitherIdOfAWindow", {"navigator", "firefox"}, 5},
                                         MatchCase{
                                             "EarlierRuleForTheOtherId", {"Navigator", "steam_app_9"}, 2},
                                         MatchCase{"NoRuleKeeps", {"xterm", "XTerm"}, std::nullopt},
                                         MatchCase{"NoIdsKeep", {}, std::nullopt}));

TEST(FollowRules, OtherwiseAppliesWhenNoRuleMatches) {
    // The [Rules] section comes before [Follow] here, so Otherwise must work wherever it stands.
    // foot takes its own rule, 2; bar has none and gets 4, as does a window without any id.
    const Parsed numbered = Parse("[Rules]\nfoot=2\n[Follow]\nOtherwise = 4\n");
    EXPECT_EQ(numbered.rules.ProfileFor({"foot"}), 2);
    EXPECT_EQ(numbered.rules.ProfileFor({"bar"}), 4);
    EXPECT_EQ(numbered.rules.ProfileFor({}), 4);
    // Section, setting and the word keep are read in any letter case. Keep and an empty text both
    // give no value, so Otherwise() alone does not tell them apart.
    EXPECT_EQ(Parse("[follow]\notherwise=KEEP\n").rules.Otherwise(), std::nullopt);
    EXPECT_EQ(Parse("").rules.Otherwise(), std::nullopt);
    // A UTF-8 byte order mark, CRLF line ends and a last line without an end, as some editors
    // save. Were the mark not skipped, the first line would not be read as [Follow].
    EXPECT_EQ(Parse("\xEF\xBB\xBF[Follow]\r\nOtherwise=1\r\n[Rules]\r\nfoot=2").rules.Otherwise(), 1);
}

// Keep applies when no Otherwise line can be read, but the rules dialog shows
// such a line as what it is.
TEST(FollowRules, AnUnreadableOtherwiseIsToldFromKeep) {
    // One readable Otherwise is enough to clear the flag, whichever comes first: 99 then 2, and 2
    // then 99, both give false. Only a file whose sole Otherwise cannot be read gives true.
    const struct {
        const char* text;
        bool unreadable;
    } cases[] = {
        {"[Follow]\nOtherwise=99\n", true},
        {"[Follow]\nOtherwise=keep\n", false},
        {"", false},
        {"[Follow]\nOtherwise=99\nOtherwise=2\n", false},
        {"[Follow]\nOtherwise=2\nOtherwise=99\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text).rules.OtherwiseUnreadable(), c.unreadable) << c.text;
}

// Holds a text with everything expected of it: the exact messages and the rules that survive. An
// empty list is an expectation too, so a message too many or a rule kept by mistake fails the
// case.
struct BadLineCase {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
    std::vector<std::string> rules;  // those left, in order
    // Lowered to 3 in one case, to show that the upper limit comes from the caller and not from a
    // fixed 5.
    int profiles = kProfiles;
};

void PrintTo(const BadLineCase& c, std::ostream* out) { *out << c.name; }

class FollowRulesBadLine : public testing::TestWithParam<BadLineCase> {};

TEST_P(FollowRulesBadLine, IsNamedAndSkipped) {
    const BadLineCase& c = GetParam();
    const Parsed parsed = Parse(c.text, c.profiles);
    EXPECT_EQ(parsed.messages, c.messages);
    EXPECT_EQ(Listed(parsed.rules), c.rules);
}

// Positions in a pattern count bytes from 1. In steam[0-9 the bracket is number 6; a backward
// range is placed at its hyphen, so x[z-a] gives 4, and with the two bytes C2 9B before the
// bracket it gives 6. Digits out of range, such as 0, get the message with the range alone, while
// other text, such as keep or -1, gets the one that also offers a library name. An unknown section
// is named once and its lines pass in silence, even one without '='. A section name ends at the
// first ']', which leaves Col and the escape character.
INSTANTIATE_TEST_SUITE_P(
    Lines, FollowRulesBadLine,
    testing::Values(
        BadLineCase{"NoEquals",
                    "[Rules]\na=1\nfirefox\nb=2\n",
                    {"Follow.ini:3: there is no '=' in it; the line is skipped"},
                    {"a=1", "b=2"}},
        BadLineCase{"EmptyPattern",
                    "[Rules]\n = 2\n",
                    {"Follow.ini:2: the pattern is empty; the line is skipped"},
                    {}},
        BadLineCase{
            "NeitherProfileNorName",
            "[Rules]\n\nfoot=keep\n",
            {"Follow.ini:3: the rule for 'foot' takes a profile from 1 to 5 or a library profile's name, not "
             "'keep'; the line is skipped"},
            {}},
        BadLineCase{
            "NoNumber",
            "[Rules]\nfoot=\n",
            {"Follow.ini:2: the rule for 'foot' takes a profile from 1 to 5 or a library profile's name, not ''; "
             "the line is skipped"},
            {}},
        BadLineCase{
            "ProfileZero",
            "[Rules]\nfoot=0\n",
            {"Follow.ini:2: the rule for 'foot' takes a profile from 1 to 5, not '0'; the line is skipped"},
            {}},
        BadLineCase{
            "ProfileBeyondTheModel",
            "[Rules]\nfoot=4\nbar=3\n",
            {"Follow.ini:2: the rule for 'foot' takes a profile from 1 to 3, not '4'; the line is skipped"},
            {"bar=3"},
            3},
        BadLineCase{
            "NegativeProfile",
            "[Rules]\nfoot=-1\n",
            {"Follow.ini:2: the rule for 'foot' takes a profile from 1 to 5 or a library profile's name, not "
             "'-1'; the line is skipped"},
            {}},
        BadLineCase{
            "UnclosedBracket",
            "[Rules]\nsteam[0-9=1\nb=2\n",
            {"Follow.ini:2: the pattern 'steam[0-9' is not a glob: the '[' at character 6 has no closing "
             "']'; the line is skipped"},
            {"b=2"}},
        BadLineCase{
            "BackwardRange",
            "[Rules]\nx[z-a]=1\n",
            {"Follow.ini:2: the pattern 'x[z-a]' is not a glob: the range z-a at character 4 runs backwards; "
             "the line is skipped"},
            {}},
        BadLineCase{"UnknownClass",
                    "[Rules]\nx[[:letter:]]=1\n",
                    {"Follow.ini:2: the pattern 'x[[:letter:]]' is not a glob: there is no character class "
                     "[:letter:] at character 3; the line is skipped"},
                    {}},
        BadLineCase{
            "BackslashAtTheEnd",
            "[Rules]\nx\\=1\n",
            {"Follow.ini:2: the pattern 'x\\' is not a glob: the pattern ends in '\\', which stands for "
             "nothing; the line is skipped"},
            {}},
        BadLineCase{"UnknownSetting",
                    "[Follow]\nProfile=2\nOtherwise=1\n",
                    {"Follow.ini:2: [Follow] has no setting 'Profile', only Otherwise and LibrarySlots; the line is skipped"},
                    {}},
        BadLineCase{"BadOtherwise",
                    "[Follow]\nOtherwise=6\n",
                    {"Follow.ini:2: Otherwise takes keep or a profile from 1 to 5, not '6'; the line is "
                     "skipped"},
                    {}},
        BadLineCase{"SecondOtherwise",
                    "[Follow]\nOtherwise=1\nOtherwise=2\n",
                    {"Follow.ini:3: Otherwise is already given on line 2; the line is skipped"},
                    {}},
        BadLineCase{
            "SamePatternTwice",
            "[Rules]\nGimp=1\nfoot=2\ngimp=3\n",
            {"Follow.ini:4: the pattern 'gimp' already has a rule on line 2, which comes first; the line "
             "is skipped"},
            {"Gimp=1", "foot=2"}},
        BadLineCase{"UnknownSection",
                    "[Rules]\na=1\n[Colours]\nb=2\nno equals here\n[rules]\nc=3\n",
                    {"Follow.ini:3: unknown section [Colours]; its lines are skipped"},
                    {"a=1", "c=3"}},
        BadLineCase{"BeforeAnySection",
                    "a=1\n[Rules]\nb=2\n",
                    {"Follow.ini:1: it stands before the sections [Follow] and [Rules]; the line is skipped"},
                    {"b=2"}},
        BadLineCase{"ControlCharacter",
                    std::string("[Rules]\na\x01=1\r\nb=2\r\n"),
                    {"Follow.ini:2: the pattern holds a control character; the line is skipped"},
                    {"b=2"}},
        BadLineCase{"OverlongPattern",
                    "[Rules]\n" + std::string(1025, 'a') + "=1\n" + std::string(1024, 'b') + "=2\n",
                    {"Follow.ini:2: the pattern is 1025 bytes long; a pattern has at most 1024; the line "
                     "is skipped"},
                    {std::string(1024, 'b') + "=2"}},
        // what the file holds is named with its control characters escaped
        BadLineCase{
            "ControlCharactersInMessages",
            "[Col\x1B]2Jours]\n[Follow]\nOtherwise=\xC2\x9B"
            "1\n[Rules]\nx\xC2\x9B[z-a]=1\n",
            {"Follow.ini:1: unknown section [Col\\x1B]; its lines are skipped",
             "Follow.ini:3: Otherwise takes keep or a profile from 1 to 5 or a library profile's name, not "
             "'\\xC2\\x9B1'; the line is skipped",
             "Follow.ini:5: the pattern 'x\\xC2\\x9B[z-a]' is not a glob: the range z-a at character 6 "
             "runs backwards; the line is skipped"},
            {}},
        BadLineCase{
            "CommentsAndBlankLinesAreNoProblem", "; one\n  # two\n\n[Rules]\n\t\n;c=1\nd=1\n", {}, {"d=1"}}));

// A file of many rules, each pattern given twice, reads every rule once and names each repeat.
TEST(FollowRules, ManyRulesKeepTheFirstOfEachPattern) {
    constexpr int kPatterns = 2000;
    std::string text = "[Rules]\n";
    for (int i = 0; i < kPatterns; ++i) text += "app" + std::to_string(i) + "=1\n";
    for (int i = 0; i < kPatterns; ++i) text += "APP" + std::to_string(i) + "=2\n";
    const Parsed parsed = Parse(text);
    EXPECT_EQ(parsed.rules.Rules().size(), size_t(kPatterns));
    ASSERT_EQ(parsed.messages.size(), size_t(kPatterns));
    // The last message checks both line numbers: the repeat at 2 * 2000 + 1 = 4001 and the rule it
    // repeats at 2000 + 1 = 2001.
    EXPECT_EQ(parsed.messages.back(), "Follow.ini:" + std::to_string(2 * kPatterns + 1) +
                                          ": the pattern 'APP" + std::to_string(kPatterns - 1) +
                                          "' already has a rule on line " + std::to_string(kPatterns + 1) +
                                          ", which comes first; the line is skipped");
    // The first rule's profile, 1, holds; the repeat's 2 must not have replaced it.
    EXPECT_EQ(parsed.rules.ProfileFor({"app1999"}), 1);
}

TEST(FollowRules, LoadNamesAFileItCannotRead) {
    char pattern[] = "/tmp/orvane-follow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    // A folder under the file's name exists but cannot be read as rules. Unlike a file without
    // read permission, it fails for every user, root included.
    std::filesystem::create_directory(folder / "Follow.ini");
    std::vector<std::string> messages;
    const auto sink = [&](const std::string& message) { messages.push_back(message); };

    // A missing file is an ordinary state: it gives no rules and, unlike one that cannot be read,
    // no message.
    const FollowRules missing = FollowRules::Load(folder / "Absent.ini", kProfiles, sink);
    EXPECT_TRUE(missing.Rules().empty());
    EXPECT_EQ(messages, std::vector<std::string>{});

    const FollowRules folderInstead = FollowRules::Load(folder / "Follow.ini", kProfiles, sink);
    EXPECT_TRUE(folderInstead.Rules().empty());
    EXPECT_EQ(messages,
              std::vector<std::string>{(folder / "Follow.ini").string() +
                                       ": cannot be read, so no rule applies: it is not a regular file"});

    // A message from a loaded file starts with its full path, and the unusable foot line must not
    // take the bar line down with it.
    std::ofstream(folder / "Rules.ini") << "[Rules]\nfoot=9\nbar=2\n";
    // The sink appends to the one list shared by the loads, so the earlier message has to go
    // before the exact comparison.
    messages.clear();
    const FollowRules loaded = FollowRules::Load(folder / "Rules.ini", kProfiles, sink);
    EXPECT_EQ(Listed(loaded), std::vector<std::string>{"bar=2"});
    EXPECT_EQ(messages,
              std::vector<std::string>{(folder / "Rules.ini").string() +
                                       ":2: the rule for 'foot' takes a profile from 1 to 5, not '9'; "
                                       "the line is skipped"});
    std::filesystem::remove_all(folder);
}

}  // namespace

// Follows a pattern through the steps it meets in use: made from an id, accepted as a rule's
// pattern, compiled, then tried against its own id and against a near miss.
TEST(RulePatternFor, MatchesTheIdItWasMadeFromAndNoOther) {
    struct Case {
        const char* id;
        const char* pattern;
        const char* other;  // an id the pattern must not match
    };
    // Glob characters, and a leading ';' or '#' that would start a comment, are escaped with a
    // backslash. An '=' would end the pattern in a rule line and blanks at its ends would be
    // trimmed, so '?' takes their place. That still demands one character there: a?b refuses ab,
    // and ?padded? refuses padded.
    const Case cases[] = {
        {"steam_app_730", "steam_app_730", "steam_app_7301"},
        {"a*b?c", "a\\*b\\?c", "aXXbYc"},
        {"[x]", "\\[x\\]", "x"},
        {";semi", "\\;semi", "semi"},
        {"#hash", "\\#hash", "hash"},
        {"back\\slash", "back\\\\slash", "backslash"},
        {"a=b", "a?b", "ab"},
        {" padded ", "?padded?", "padded"},
    };
    for (const Case& c : cases) {
        const std::string pattern = RulePatternFor(c.id);
        EXPECT_EQ(pattern, c.pattern) << c.id;
        EXPECT_EQ(RulePatternProblem(pattern), "") << c.id;
        std::string why;
        const auto glob = FollowGlob::Compile(pattern, why);
        ASSERT_TRUE(glob) << c.id << ": " << why;
        EXPECT_TRUE(glob->Matches(c.id)) << c.id;
        EXPECT_FALSE(glob->Matches(c.other)) << c.id;
    }
}

TEST(FollowRules, LibrarySlotsDefaultToTheLastProfile) {
    // The default is the highest profile, so it follows the count given: 5 for five profiles, 3
    // for three.
    EXPECT_EQ(Parse("").rules.LibrarySlots(), std::vector<int>{5});
    EXPECT_EQ(Parse("", 3).rules.LibrarySlots(), std::vector<int>{3});
    // An empty sink will do, since a missing file has nothing to report; the default slot is set
    // on this path too.
    EXPECT_EQ(FollowRules::Load("/nonexistent/Follow.ini", kProfiles, {}).LibrarySlots(), std::vector<int>{5});
    // The slots come back in ascending order, not as written: "5, 4" gives 4 and 5.
    EXPECT_EQ(Parse("[Follow]\nlibraryslots = 5, 4\n").rules.LibrarySlots(), (std::vector<int>{4, 5}));
}

TEST(FollowRules, BadLibrarySlotsAreNamedAndTheDefaultStands) {
    struct Case {
        std::string value;
        std::string why;
    };
    // One bad entry refuses the whole list: 4,,5 does not leave 4 and 5 but falls back to the
    // default, 5. The message repeats the value as it stands, without quotes, so for an empty
    // value it ends after "not ".
    const Case cases[] = {
        {"6", "the library slots are profiles from 1 to 5 separated by commas, not 6"},
        {"4,,5", "the library slots are profiles from 1 to 5 separated by commas, not 4,,5"},
        {"", "the library slots are profiles from 1 to 5 separated by commas, not "},
        {"4,4", "the library slots name profile 4 twice"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse("[Follow]\nLibrarySlots=" + c.value + "\n");
        EXPECT_EQ(parsed.rules.LibrarySlots(), std::vector<int>{5});
        EXPECT_EQ(parsed.messages, std::vector<std::string>{"Follow.ini:2: " + c.why + "; the line is skipped"});
    }
    // As with Otherwise, the first line given stands and the second is named with the line of the
    // first.
    const Parsed twice = Parse("[Follow]\nLibrarySlots=3\nLibrarySlots=4\n");
    EXPECT_EQ(twice.rules.LibrarySlots(), std::vector<int>{3});
    EXPECT_EQ(twice.messages,
              std::vector<std::string>{"Follow.ini:3: LibrarySlots is already given on line 2; the line is skipped"});
}

TEST(FollowRules, RulesAndOtherwiseNameLibraryProfiles) {
    const Parsed parsed = Parse("[Follow]\nOtherwise=Desktop Work\n[Rules]\nquake*=Quake III\nfoot=2\n");
    EXPECT_TRUE(parsed.messages.empty());
    ASSERT_EQ(parsed.rules.Rules().size(), 2u);
    EXPECT_EQ(parsed.rules.Rules()[0].library, "Quake III");
    // A rule has either a library name or a number: the name goes with profile 0, which no
    // numbered rule can have, and a numbered rule has an empty name.
    EXPECT_EQ(parsed.rules.Rules()[0].profile, 0);
    EXPECT_EQ(parsed.rules.Rules()[1].library, "");
    const auto quake = parsed.rules.ChoiceFor({"quake3"});
    ASSERT_TRUE(quake);
    EXPECT_EQ(quake->library, "Quake III");
    const auto other = parsed.rules.ChoiceFor({"xterm"});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->library, "Desktop Work");
    // When no rule matched, the choice carries the word otherwise in place of a pattern, so the
    // caller can tell what led to it.
    EXPECT_EQ(other->pattern, "otherwise");
    EXPECT_EQ(parsed.rules.OtherwiseLibrary(), "Desktop Work");
}
