/*
 * Checks the string files of the languages against the English one and against the limits of the
 * code that reads them. ReadStringFile splits a file into usable entries, misshapen ones and a
 * parse error, and the LanguageFile tests run on that result once per language in kLanguages.
 * English is the reference for keys and placeholders, so two further tests guard the references
 * themselves: one compares the language table with the folders on disk, the other checks that the
 * English file holds the listed keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// The values of the language table, which are also the folder names under String.
const std::vector<std::string> kLanguages = {
    "Arabic",     "Brazil",   "China",   "Czech",   "Holland", "English", "Estonian", "French",     "German",
    "Greek",      "Hungary",  "Italian", "Japan",   "Kazakh",  "Korean",  "Latvian",  "Lithuanian", "Polish",
    "Portuguese", "Romanian", "Russian", "Serbian", "Spanish", "Taiwan",  "Turkish",  "Ukrainian"};

// The lookup compares the key with an entry's attribute value and returns the
// entry's child at the same position, so a sound entry has exactly one
// attribute and one text child.
struct StringFile {
    // Not empty when the file could not be used; the lists are then left empty, so this has to be
    // looked at first.
    std::string parseError;
    std::vector<std::pair<std::string, std::string>> entries;  // key, text, in file order
    // The value of the entry's first attribute, or an empty text when it has none.
    std::vector<std::string> misshapenEntries;
};

// Problems are returned and not asserted here, so that the result can be kept in a static and each
// test can report them itself.
StringFile ReadStringFile(const std::string& language) {
    StringFile file;
    pugi::xml_document doc;
    fs::path path = ProgramFolder() / "String" / language / "gPelmarCenter.xml";
    // comments are kept so that one inside an entry, which shifts its text, is caught
    pugi::xml_parse_result result = doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!result) {
        file.parseError = path.string() + ": " + result.description();
        return file;
    }
    if (!doc.document_element()) {
        file.parseError = path.string() + ": no root element";
        return file;
    }
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element) continue;  // comments are skipped like the lookup does
        pugi::xml_node text = entry.first_child();
        // Exactly one attribute: the first exists and has no successor.
        bool oneAttribute = entry.first_attribute() && !entry.first_attribute().next_attribute();
        // <String id="Str_OK">OK</String> has a single text child and passes. With a comment in
        // front of the text there are two children, and with nothing between the tags there is
        // none; both are misshapen.
        bool oneTextChild = text && !text.next_sibling() &&
                            (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata);
        if (!oneAttribute || !oneTextChild) {
            file.misshapenEntries.push_back(entry.first_attribute().value());
            // A misshapen entry is left out of entries, so the key tests treat its key as absent.
            continue;
        }
        file.entries.emplace_back(entry.first_attribute().value(), text.value());
    }
    return file;
}

// A map holds one text for each key, so duplicates disappear here. The search for duplicates
// therefore walks entries itself.
std::map<std::string, std::string> TextsByKey(const StringFile& file) {
    return {file.entries.begin(), file.entries.end()};
}

// printf conversions, sorted; a translation may reorder words but must pass
// the same arguments. A space is not taken as a flag so that "50 % de" stays text.
std::vector<std::string> Placeholders(const std::string& text) {
    // Static, so the costly building of the regex happens once and not for each text.
    static const std::regex conversion(
        R"(%(\d+\$)?[-+#0']*(\*|\d+)?(\.(\*|\d+))?(hh|h|ll|l|L|z|j|t|I64|I32)?[diouxXeEfgGaAcCsSpn%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it) {
        // The whole conversion is kept, so "%5d" and "%d" count as different, as do "%1$s" and
        // "%s". A literal "%%" is collected too, and repeated conversions stay in the list, so
        // their number counts.
        found.push_back(it->str());
    }
    // With sorting, "%d of %s" and "%s: %d" both give {"%d", "%s"} and compare equal.
    std::sort(found.begin(), found.end());
    return found;
}

// Counts UTF-16 units without converting, which takes valid UTF-8 for granted. The bytes C3 A9 (é)
// give 1: C3 is a lead byte and A9 is a continuation byte. The bytes F0 9F 98 80 give 2, as F0
// passes both tests and the other three pass neither.
size_t Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;  // a lead byte starts a code point
        if (c >= 0xF0) ++units;           // four-byte sequences need a surrogate pair
    }
    return units;
}

// Reads the English file on first use and shares the one result between the tests. A parse error
// is kept in it as well, so users check parseError before the entries.
const StringFile& English() {
    static const StringFile english = ReadStringFile("English");
    return english;
}

// Loads the file of the language under test anew for each test. Both assertions in SetUp are
// fatal, so a test body runs only when the English file and its own could be parsed. The five
// tests below and the 26 languages make 130 runs.
class LanguageFile : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(English().parseError.empty()) << English().parseError;
        m_file = ReadStringFile(GetParam());
        ASSERT_TRUE(m_file.parseError.empty()) << m_file.parseError;
    }
    StringFile m_file;
};

TEST_P(LanguageFile, EveryEntryIsOneKeyWithOneText) {
    // The message is evaluated only when the expectation fails, and then the list has a first
    // element; calling front() outside the expectation would be undefined for a sound file.
    EXPECT_TRUE(m_file.misshapenEntries.empty())
        << "entries the lookup cannot read, first key: " << m_file.misshapenEntries.front();
}

TEST_P(LanguageFile, HoldsEveryEnglishKeyWithAText) {
    std::map<std::string, std::string> texts = TextsByKey(m_file);
    for (const auto& [key, englishText] : English().entries) {
        auto it = texts.find(key);
        // Fatal, because the next line dereferences the iterator. The test thus stops at the first
        // missing key, while empty texts are reported one after another.
        ASSERT_NE(it, texts.end()) << key << " is missing";
        EXPECT_FALSE(it->second.empty()) << key << " has an empty text";
    }
}

// Together with HoldsEveryEnglishKeyWithAText this makes the key set equal to the English one. For
// the English file itself only the search for duplicates can fail.
TEST_P(LanguageFile, HasNoDuplicateOrUnknownKeys) {
    std::map<std::string, std::string> english = TextsByKey(English());
    std::set<std::string> seen;
    for (const auto& [key, text] : m_file.entries) {
        EXPECT_TRUE(seen.insert(key).second) << key << " appears twice; only the first is ever read";
        EXPECT_TRUE(english.count(key)) << key << " is not a key of the English file";
    }
}

TEST_P(LanguageFile, KeepsThePlaceholdersOfTheEnglishText) {
    std::map<std::string, std::string> texts = TextsByKey(m_file);
    for (const auto& [key, englishText] : English().entries) {
        auto it = texts.find(key);
        if (it == texts.end()) continue;  // reported by HoldsEveryEnglishKeyWithAText
        // Compares what a caller would have to pass, not the wording: a lost, added or altered
        // conversion would no longer match the arguments.
        EXPECT_EQ(Placeholders(it->second), Placeholders(englishText)) << key << ": " << it->second;
    }
}

TEST_P(LanguageFile, EveryTextFitsTheCaptionBuffer) {
    // captions are looked up into 256 wide characters, terminator included
    for (const auto& [key, text] : m_file.entries) {
        // The limit is strict because the terminator takes one place: 255 units fit and 256 do
        // not. A character outside the basic plane uses two of them.
        EXPECT_LT(Utf16Length(text), 256u) << key;
    }
}

// The language becomes the last part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a table value with a space or hyphen could not be
// used as it stands.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFile, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The LanguageFile tests run over the table and not over the disk, so a folder missing from the
// table would go unchecked without this comparison. Files lying directly under String are ignored,
// and sets make the order irrelevant.
TEST(StringFolders, MatchTheLanguageTable) {
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(ProgramFolder() / "String")) {
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    }
    EXPECT_EQ(folders, std::set<std::string>(kLanguages.begin(), kLanguages.end()));
}

TEST(EnglishStrings, HoldEveryKeyTheManagerLooksUp) {
    // Keys are compared letter for letter, so each one must be spelt here exactly as in the string
    // file, Str_MouseRihtScroll and Str_DownloadFinshed included. Changing a key on one side alone
    // makes the test fail.
    std::vector<std::string> keys = {"Str_OK",
                                     "Str_Cancel",
                                     "Str_Yes",
                                     "Str_No",
                                     "Str_X",
                                     "Str_SystemMessage",
                                     "Str_Advanced",
                                     "Str_View",
                                     "Str_Apply",
                                     "Str_Profile",
                                     "Str_BasicSetting",
                                     "Str_XDPI",
                                     "Str_YDPI",
                                     "Str_ButtonListTitle",
                                     "Str_Setting",
                                     "Str_FunctionListTitle",
                                     "Str_SetProfileTitle",
                                     "Str_ButtonOff",
                                     "Str_MouseSingle",
                                     "Str_MouseMacro",
                                     "Str_KeybdSingle",
                                     "Str_KeybdMacro",
                                     "Str_KeybdString",
                                     "Str_GamePadSingle",
                                     "Str_GamePadMacro",
                                     "Str_KeybdDirection",
                                     "Str_SwitchDPI",
                                     "Str_SelectProfile",
                                     "Str_DynamicSensitive",
                                     "Str_MouseLeftClick",
                                     "Str_MouseRightClick",
                                     "Str_MouseMiddleClick",
                                     "Str_MouseButton4",
                                     "Str_MouseButton5",
                                     "Str_MouseDoubleClick",
                                     "Str_MouseLeftScroll",
                                     "Str_MouseRihtScroll",
                                     "Str_KeybdFunTitle",
                                     "Str_Mouse",
                                     "Str_Keyboard",
                                     "Str_ClickType",
                                     "Str_ContinueClick",
                                     "Str_ToggleClick",
                                     "Str_HoldClick",
                                     "Str_Hour",
                                     "Str_Minute",
                                     "Str_Second",
                                     "Str_MiniSecond",
                                     "Str_LittleHR",
                                     "Str_LittleMin",
                                     "Str_LittleSec",
                                     "Str_Record",
                                     "Str_Save",
                                     "Str_AdvancedConfig",
                                     "Str_LoadConfig",
                                     "Str_SaveConfig",
                                     "Str_ResetDefault",
                                     "Str_UpdateFirmware",
                                     "Str_LanguageTitle",
                                     "Str_PersonalLogo",
                                     "Str_EditLogo",
                                     "Str_LoadFirmware",
                                     "Str_UpdatePersonalLogo",
                                     "Str_Load",
                                     "Str_Edit",
                                     "Str_New",
                                     "Str_Delete",
                                     "Str_Name",
                                     "Str_DownloadLogo",
                                     "Str_All",
                                     "Str_SettingMismatch",
                                     "Str_SettingErr",
                                     "Str_NotFindHardware",
                                     "Str_WorkingFileDamaged",
                                     "Str_ProfileFileDamaged",
                                     "Str_DeviceInfoDamaged",
                                     "Str_WriteHardwareErr",
                                     "Str_DataChange",
                                     "Str_FunNotSupport",
                                     "Str_Need1Button",
                                     "Str_ExitAlready",
                                     "Str_ReservedName",
                                     "Str_DownloadFinshed",
                                     "Str_OpenError",
                                     "Str_FormatError",
                                     "Str_EraseHardwareErr",
                                     "Str_DownloadFail",
                                     "Str_LogoFileErr",
                                     "Str_FileNotFound"};
    // Adds Str_GamPadBtn1 to Str_GamPadBtn8; the count starts at 1, so there is no button 0.
    for (int button = 1; button <= 8; ++button) keys.push_back("Str_GamPadBtn" + std::to_string(button));
    // what a screen reader says for controls shown as pictures or letters
    for (const char* key : {"Str_ButtonRow", "Str_Up", "Str_Down", "Str_Help", "Str_About", "Str_Close"})
        keys.push_back(key);

    // Only English is searched, since HoldsEveryEnglishKeyWithAText carries the demand over to the
    // other languages.
    std::map<std::string, std::string> english = TextsByKey(English());
    for (const std::string& key : keys) {
        auto it = english.find(key);
        // The comparison with end() comes first, so a missing key is never dereferenced. The
        // expectation is not fatal, so one run names each key that is missing or empty.
        EXPECT_TRUE(it != english.end() && !it->second.empty()) << key;
    }
}

}  // namespace
