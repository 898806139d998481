// The KeyValues reader: what Steam writes reads back as pairs and blocks, and
// what it never writes is refused with the line named, never read in part.
#include <gtest/gtest.h>

#include <string>

#include "KeyValues.h"

using orvane::KeyValues;

namespace {

// A failed parse is reported but does not stop the test: the caller gets an empty block rather
// than an empty optional to dereference.
KeyValues Read(const std::string& text) {
    std::string why;
    std::optional<KeyValues> read = KeyValues::Parse(text, why);
    EXPECT_TRUE(read) << why;
    return read.value_or(KeyValues());
}

// One text covers the grammar: comments, a block opened on the key's line or the next, and
// escapes, which are decoded in the value. An absent key and a block both give no value, unlike an
// empty string.
TEST(KeyValues, ReadsPairsNestedBlocksEscapesAndComments) {
    const KeyValues top = Read(
        "// written by Steam\n"
        "\"AppState\"\n{\n\t\"appid\"\t\t\"570\" // the app\n"
        "\t\"name\"\t\t\"Say \\\"hi\\\"\\tC:\\\\Games\\n\"\n"
        "\t\"UserConfig\" { \"language\" \"english\" \"inner\" { } }\n}\n");
    ASSERT_EQ(top.Children().size(), 1u);
    const KeyValues* state = top.Find("appstate");  // keys in any letter case
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->IsBlock());
    EXPECT_EQ(state->ValueOf("APPID"), "570");
    EXPECT_EQ(state->ValueOf("name"), "Say \"hi\"\tC:\\Games\n");
    const KeyValues* config = state->Find("UserConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->ValueOf("language"), "english");
    EXPECT_FALSE(state->ValueOf("UserConfig")) << "a block is no value";
    EXPECT_FALSE(state->ValueOf("installdir"));
    ASSERT_TRUE(config->Find("inner"));
    EXPECT_TRUE(config->Find("inner")->Children().empty());
    EXPECT_TRUE(Read("").Children().empty());
    EXPECT_EQ(Read("\"a\" \"\"").ValueOf("a"), "") << "an empty value is a value";
}

TEST(KeyValues, RefusesWhatSteamNeverWritesNamingTheLine) {
    std::string nested;
    // Opens kMaxDepth + 1 blocks, one to a line, so the first block too many stands on line
    // kMaxDepth + 1, as the expected text says.
    for (int i = 0; i <= KeyValues::kMaxDepth; ++i) nested += "\"k\" {\n";
    struct Case {
        std::string text, why;
    } const cases[] = {
        {"\"a\" {\n\"b\" \"c\"\n", "line 3: a block opened on line 1 is not closed"},
        {"\"a\" \"b\"\n}", "line 2: a '}' closes no block"},
        {"\"a\"\n", "line 2: the value of \"a\" is missing at the end"},
        {"a \"b\"", "line 1: a key is not in double quotes"},
        {"\"a\" b", "line 1: the value of \"a\" is not in double quotes"},
        {"\"a\" { \"b\" [$WIN32] }", "line 1: the value of \"b\" is not in double quotes"},
        {"\n\"a\" \"b\\q\"", "line 2: '\\q' is no escape"},
        {"\"a\"\n\"b\nc", "line 2: a quote opened here is not closed"},
        {"\"a\" \"b\\", "line 1: a quote opened here is not closed"},
        {nested, "line " + std::to_string(KeyValues::kMaxDepth + 1) + ": blocks are nested deeper than " +
                     std::to_string(KeyValues::kMaxDepth)},
        {std::string(KeyValues::kMaxBytes + 1, ' '), "larger than 4 MiB"},
    };
    // The line named depends on the fault: an unclosed block is told at the end of the text, with
    // its opening line added, an unclosed quote where it opens. The messages show 40 characters at
    // most, as the last text is over 4 MiB of spaces.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(KeyValues::Parse(c.text, why)) << c.text.substr(0, 40);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
    }
}

}  // namespace
