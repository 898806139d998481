/*
 * Tests text lookup in XML string files through the library's XML object. The fixture writes one
 * sample file into a temporary current directory, and the tests open it by relative path and ask
 * for keys. They cover which entry and which child supply the text, how the output buffer is
 * treated, and what happens with unreadable, later changed or entity-bearing files.
 */
#include <gtest/gtest.h>

#include "StoreClient.h"

using namespace storetest;

namespace {

// Each entry sets up one lookup rule, such as a duplicate key, an element name that looks like a
// key, or a key that is not in the first attribute. The last one mixes characters of one and two
// UTF-16 units.
const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Strings>\n"
    "  <!-- captions -->\n"
    "  <String ID=\"Str_OK\">OK</String>\n"
    "  <String ID=\"Str_OK\">Second OK</String>\n"
    "  <Str_Cancel ID=\"Str_Other\">Other</Str_Cancel>\n"
    "  <String Lang=\"x\" ID=\"Str_Second\">only one child</String>\n"
    "  <String ID=\"Str_Empty\"/>\n"
    "  <String ID=\"Str_Nested\"><b>bold <i>x</i></b>tail</String>\n"
    "  <String ID=\"Str_Cdata\"><![CDATA[<c> & d]]></String>\n"
    "  <String ID=\"Str_Wide\">Übernehmen 設定 \xF0\x9F\x96\xB1</String>\n"
    "</Strings>\n";

class StringLookup : public ::testing::Test {
protected:
    void SetUp() override { WriteText(base.Path() / "String" / "English" / "gPelmarCenter.xml", kStrings); }

    // The text found for `key`, or "<none>" when the lookup fails.
    std::u16string Lookup(XmlRW& strings, const std::u16string& key, int capacity = 256) {
        // Capacity counts char16_t units. The eight extra marks reveal a write past it, and a
        // missing terminator leaves marks in the returned text.
        std::u16string text(capacity + 8, u'#');
        if (!strings.GetResourceString(key.c_str(), text.data(), capacity)) return u"<none>";
        EXPECT_EQ(text.substr(capacity), std::u16string(8, u'#')) << "written past the capacity";
        return text.substr(0, text.find(u'\0'));
    }

    BaseFolder base;
};

TEST_F(StringLookup, FindsTheFirstEntryWhoseAttributeValueIsTheKey) {
    auto strings = MakeXml(u"String/English/gPelmarCenter.xml");
    ASSERT_TRUE(strings);
    // The attribute's index selects the child: Str_Nested is in attribute 0, so it gives child 0,
    // "bold x", without "tail". A found key with no such child gives empty text, which differs
    // from a failed lookup.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Str_OK", u"OK"},         {u"Str_Other", u"Other"},
        {u"Str_Cancel", u"<none>"},  // an element name is no key
        {u"str_ok", u"<none>"},      // case counts
        {u"Str_O", u"<none>"},       // whole text only
        {u"Str_Second", u""},        // key in attribute 1, but only child 0 exists
        {u"Str_Empty", u""},        {u"Str_Nested", u"bold x"},  // the text of child 0 and its descendants
        {u"Str_Cdata", u"<c> & d"}, {u"Str_Wide", u"Übernehmen 設定 \U0001F5B1"},
    };
    for (const auto& [key, text] : cases) EXPECT_EQ(Lookup(*strings, key), text) << Narrow(key);
}

TEST_F(StringLookup, MissingKeyLeavesTheOutputUntouched) {
    auto strings = MakeXml(u"String/English/gPelmarCenter.xml");
    char16_t text[8] = u"keep";
    EXPECT_EQ(strings->GetResourceString(u"Str_Nothing", text, 8), 0);
    EXPECT_EQ(std::u16string(text), u"keep");
}

TEST_F(StringLookup, LongTextIsCutToTheCapacity) {
    auto strings = MakeXml(u"String/English/gPelmarCenter.xml");
    // The terminator counts towards the capacity, so 4 leaves room for three characters and 1 for
    // none.
    EXPECT_EQ(Lookup(*strings, u"Str_Other", 4), u"Oth");
    EXPECT_EQ(Lookup(*strings, u"Str_Other", 1), u"");
    // The text before the last symbol takes 14 units. Capacity 16 leaves room for 15, which would
    // hold only half of the symbol's pair, so the result stops at 14.
    EXPECT_EQ(Lookup(*strings, u"Str_Wide", 16), u"Übernehmen 設定 ") << "a surrogate pair is not split";
}

TEST_F(StringLookup, UnreadableStringFileGivesAnObjectThatFindsNothing) {
    // The file ends inside the String element, yet the key and text already read must not be
    // found.
    WriteText(base.Path() / "String" / "Broken" / "gPelmarCenter.xml", "<Strings><String ID=\"Str_OK\">OK");
    for (const char16_t* path : {u"String/Missing/gPelmarCenter.xml", u"String/Broken/gPelmarCenter.xml"}) {
        auto strings = MakeXml(path);
        ASSERT_TRUE(strings) << Narrow(path);
        EXPECT_EQ(Lookup(*strings, u"Str_OK"), u"<none>") << Narrow(path);
    }
}

TEST_F(StringLookup, FileIsLoadedOnceWhenTheObjectIsMade) {
    auto strings = MakeXml(u"String/English/gPelmarCenter.xml");
    auto other = MakeXml(u"String/Missing/gPelmarCenter.xml");
    // The new file has the same key, so a reload at lookup time would return "changed".
    WriteText(base.Path() / "String" / "English" / "gPelmarCenter.xml", "<S><T K=\"Str_OK\">changed</T></S>");
    EXPECT_EQ(Lookup(*strings, u"Str_OK"), u"OK");
}

TEST_F(StringLookup, EntitiesOfADocumentTypeAreNeverLoaded) {
    WriteText(base.Path() / "secret.txt", "secret");
    // Entity x points to an existing file by absolute path, so loading it would bring its text
    // into the result. A failed lookup passes as well as a text without it.
    WriteText(base.Path() / "String" / "Evil" / "gPelmarCenter.xml",
              "<?xml version=\"1.0\"?><!DOCTYPE S [<!ENTITY x SYSTEM \"" + (base.Path() / "secret.txt").string() +
                  "\">]><S><T K=\"Str_X\">&x;</T></S>");
    auto strings = MakeXml(u"String/Evil/gPelmarCenter.xml");
    EXPECT_EQ(Narrow(Lookup(*strings, u"Str_X")).find("secret"), std::string::npos);
}

}  // namespace
