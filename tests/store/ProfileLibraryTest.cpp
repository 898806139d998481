// The profile library's names, its file form and its folder: what is kept reads
// back byte for byte, a damaged file is named and skipped but never lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "LibraryName.h"
#include "LibraryProfile.h"
#include "OrvaneRecords.h"
#include "ProfileLibrary.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// The library in the folder tests is made for this count, so a record of kButtons + 1 buttons is
// one it must refuse.
constexpr int kButtons = 3;

// A record whose every byte differs, so that any field lost or moved shows.
std::vector<uint8_t> SampleRecord(uint8_t seed, int buttons = kButtons) {
    // ProfileBytes sets the length from the button count alone, and with no buttons the second
    // loop does nothing.
    std::vector<uint8_t> record(ProfileBytes(buttons));
    // The step 7 is odd, so the values run through all 256 before they repeat: seed 1 gives 1, 8,
    // 15 and so on, and two seeds differ at each byte the loop below leaves alone.
    for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(seed + i * 7);
    // The pattern could put a size above 64 here, so the byte at offset 3 of each button's header
    // is set afterwards: 0, 4 and 8 for three buttons.
    for (int b = 0; b < buttons; ++b)  // ButtonSize is 0..64 in a sound file
        record[sizeof(ProfileHeader) + sizeof(ButtonHeader) * size_t(b) + 3] = uint8_t(4 * b);
    return record;
}

// The ids are those SetUp gives the library, so a sample is refused only for what a test changes
// in it.
LibraryProfile Sample(const std::string& name, uint8_t seed = 1) {
    return {name, 0x1209, 0x0001, SampleRecord(seed)};
}

// Reads in binary, so that the comparison is one of bytes. A file that cannot be opened reads as
// an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LibraryName, TakesTheUsersWordsAndRefusesWhatWouldMislead) {
    struct Case {
        std::string name;
        bool good;
    };
    // A name that is a whole number, with or without a sign, is refused, while a digit among words
    // or a lone "-" is allowed. The 32 bytes of \xC3 are well below the length limit, so only
    // their encoding can refuse them: each opens a two-byte character that the next one does not
    // finish.
    const Case cases[] = {
        {"Quake", true},
        {"Counter-Strike 2", true},
        {"Ärger über Straßen", true},
        {"ゲーム", true},
        {"7 Days to Die", true},
        {std::string(64, 'a'), true},
        {std::string(32, '\xC3'), false},  // not UTF-8
        {"", false},
        {std::string(65, 'a'), false},
        {"12", false},
        {"5", false},
        {"-1", false},
        {"+7", false},
        {"-", true},
        {"keep", false},
        {"KEEP", false},
        {" Quake", false},
        {"Quake ", false},
        {"Qua\nke", false},
        {"Qua\x1b[31mke", false},
        {"\xC0\xAF", false},  // an overlong '/'
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryNameProblem(c.name).empty(), c.good) << c.name << ": " << LibraryNameProblem(c.name);
    // 64 characters, not 64 bytes
    std::string umlauts;
    // Each "ä" takes two bytes in UTF-8, so the 64 make 128 bytes and still pass; one more is
    // refused by the count of characters.
    for (int i = 0; i < 64; ++i) umlauts += "ä";
    EXPECT_EQ(LibraryNameProblem(umlauts), "");
    EXPECT_NE(LibraryNameProblem(umlauts + "ä"), "");
}

TEST(LibraryName, SameNameInAnyLetterCase) {
    EXPECT_EQ(LibraryNameKey("Quake"), LibraryNameKey("qUAKE"));
    // Folding must reach beyond ASCII, or two spellings of one word could stand in the library as
    // two profiles.
    EXPECT_EQ(LibraryNameKey("ÄRGER"), LibraryNameKey("ärger"));
    EXPECT_NE(LibraryNameKey("Quake"), LibraryNameKey("Quake 2"));
}

TEST(LibraryProfileForm, ReadsBackEveryByte) {
    // The name holds a letter outside ASCII and the characters &, < and >, which XML text must
    // escape to read back the same.
    LibraryProfile profile = Sample("Ärger & <Quake>");
    std::string why;
    const auto back = ParseLibraryProfile(LibraryProfileText(profile), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->name, profile.name);
    EXPECT_EQ(back->vendorId, 0x1209);
    EXPECT_EQ(back->productId, 0x0001);
    EXPECT_EQ(back->record, profile.record);
}

TEST(LibraryProfileForm, DamagedTextsAreRefusedWithTheReason) {
    const std::string good = LibraryProfileText(Sample("Quake"));
    // the text with the first match of `pattern` replaced
    const auto changed = [&](const std::string& pattern, const std::string& to) {
        const std::regex match(pattern);
        // A pattern that matches nothing would leave the sound text as it is, and the case would
        // then show nothing about its damage.
        EXPECT_TRUE(std::regex_search(good, match)) << pattern;
        return std::regex_replace(good, match, to, std::regex_constants::format_first_only);
    };
    struct Case {
        std::string text;
        std::string why;
    };
    // Each text is damaged in one way, so that the reason can be tied to it. The root's name is
    // replaced in its start and end tag alike, which keeps the XML well-formed. 4617 is 0x1209 in
    // decimal and is refused for want of the 0x. 0x1ff is above the one-byte limit 0xff, and
    // 0x10000 is one above 0xffff.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "it is not well-formed XML"},
        {"", "it is not well-formed XML"},
        {std::regex_replace(good, std::regex("LibraryProfile"), "Profile"),
         "its root element is not LibraryProfile"},
        {changed("Name=\"Quake\"", "Name=\"42\""), "its Name is unusable"},
        {changed("VendorID=\"0x1209\"", "VendorID=\"4617\""),
         "LibraryProfile VendorID is not a hexadecimal number"},
        {changed("X_Rate=", "XRate="), "HardWareDesc has no X_Rate"},
        {changed("FunID=\"[^\"]*\"", "FunID=\"0x1ff\""), "Button FunID is out of range"},
        {changed("MiniSec=\"[^\"]*\"", "MiniSec=\"0x10000\""), "Step MiniSec is out of range"},
        {changed("<Step ", "<Other "), "a Button holds only Step elements"},
        {changed("<Step ", "<Step UsageID=\"0x00\" Usage=\"0x00\" MiniSec=\"0x00\" /><Step "),
         "a Button has more than 16 steps"},
        {LibraryProfileText({"Quake", 0x1209, 1, SampleRecord(1, 0)}), "it has no buttons"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseLibraryProfile(c.text, why)) << c.why;
        // Only the start is compared, because a reason may go on with details such as the parser's
        // own message.
        EXPECT_TRUE(why.starts_with(c.why)) << c.why << " / " << why;
    }
}

class ProfileLibraryFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        model = fs::temp_directory_path() / ("orvane-library-" + std::to_string(getpid()));
        // An earlier run that was broken off may have left a folder under the same process id.
        fs::remove_all(model);
        fs::create_directories(model);
        // The library needs the folder's path, which is known only here, hence the optional
        // member.
        library.emplace(model, 0x1209, 0x0001, kButtons);
    }
    void TearDown() override { fs::remove_all(model); }

    std::vector<std::string> Names(const ProfileLibrary::Listing& listing) {
        std::vector<std::string> names;
        for (const auto& entry : listing.profiles) names.push_back(entry.profile.name);
        return names;
    }

    fs::path model;
    std::optional<ProfileLibrary> library;
};

TEST_F(ProfileLibraryFolder, SavesReplacesRenamesAndRemoves) {
    // Starts as true, so that the false below must come from Save itself.
    bool replaced = true;
    EXPECT_EQ(library->Save(Sample("Quake", 1), replaced), "");
    EXPECT_FALSE(replaced);
    EXPECT_EQ(library->Save(Sample("doom", 2), replaced), "");
    // The key is the same as that of "Quake", so this replaces the first profile and takes over
    // the new spelling.
    EXPECT_EQ(library->Save(Sample("QUAKE", 3), replaced), "");
    EXPECT_TRUE(replaced);
    ProfileLibrary::Listing listing = library->List();
    // The order ignores letter case: by bytes "QUAKE" would come before "doom", and by time of
    // saving as well.
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"doom", "QUAKE"}));
    ASSERT_NE(listing.Find("quake"), nullptr);
    EXPECT_EQ(listing.Find("quake")->profile.record, SampleRecord(3));

    // The message gives the name as the library holds it, not as the caller spelled it.
    EXPECT_EQ(library->Rename("quake", "Doom"), "the library has a profile 'doom' already");
    EXPECT_EQ(library->Rename("quake", "Quake"), "");  // its own name in another letter case
    EXPECT_EQ(library->Rename("Nothing", "Else"), "the library has no profile 'Nothing'");
    EXPECT_NE(library->Rename("doom", "3"), "");
    EXPECT_EQ(library->Remove("DOOM"), "");
    EXPECT_EQ(library->Remove("doom"), "the library has no profile 'doom'");
    listing = library->List();
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"Quake"}));
    EXPECT_TRUE(listing.problems.empty());
}

TEST_F(ProfileLibraryFolder, RefusesProfilesOfOtherModels) {
    bool replaced = false;
    LibraryProfile other = Sample("Quake");
    other.productId = 3;
    EXPECT_EQ(library->Save(other, replaced), "it is a profile of the mouse 1209:0003, not of 1209:0001");
    // The ids are right here, so the button count is the only ground for refusal.
    EXPECT_EQ(library->Save({"Quake", 0x1209, 1, SampleRecord(1, kButtons + 1)}, replaced),
              "it has 4 buttons, the mouse 3");
    // A first save into an empty library would take this file name, so its absence shows that the
    // refusal came before any writing.
    EXPECT_FALSE(fs::exists(library->Folder() / "1.xml"));
}

TEST_F(ProfileLibraryFolder, DamagedFilesAreNamedSkippedAndKept) {
    bool replaced = false;
    ASSERT_EQ(library->Save(Sample("Quake"), replaced), "");
    const fs::path folder = library->Folder();
    const std::string quake = Slurp(folder / "1.xml");
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // List reads it.
    std::ofstream(folder / "2.xml") << quake.substr(0, quake.size() / 2);
    std::ofstream(folder / "3.xml") << LibraryProfileText(Sample("quake", 9));  // a name taken by 1.xml
    LibraryProfile other = Sample("Other model");
    other.vendorId = 0x046d;
    std::ofstream(folder / "4.xml") << LibraryProfileText(other);
    const std::string damaged = Slurp(folder / "2.xml");

    const ProfileLibrary::Listing listing = library->List();
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"Quake"}));
    ASSERT_EQ(listing.problems.size(), 3u);
    // The problems come in the order of the file numbers, 2 to 4.
    EXPECT_EQ(listing.problems[0], (folder / "2.xml").string() +
                                       ": it is not well-formed XML (Error parsing element attribute); it is "
                                       "skipped and kept as it is");
    EXPECT_EQ(listing.problems[1], (folder / "3.xml").string() + ": the name 'quake' is also that of " +
                                       (folder / "1.xml").string() +
                                       ", which comes first; it is skipped and kept as it is");
    EXPECT_TRUE(listing.problems[2].starts_with((folder / "4.xml").string() +
                                                ": it is a profile of the mouse 046d:0001"));

    // changes go on beside them and never take their files
    EXPECT_EQ(library->Save(Sample("Doom"), replaced), "");
    // Doom went to 5.xml, as 2 to 4 are taken though their profiles are not listed. This save goes
    // to 1.xml, the file whose profile is listed, and not to 3.xml with the same key.
    EXPECT_EQ(library->Save(Sample("QUAKE", 5), replaced), "");
    EXPECT_EQ(library->Remove("quake"), "");
    EXPECT_EQ(Slurp(folder / "2.xml"), damaged);
    EXPECT_TRUE(fs::exists(folder / "3.xml"));
    EXPECT_TRUE(fs::exists(folder / "5.xml"));
    EXPECT_FALSE(fs::exists(folder / "1.xml"));
    // with 1.xml gone, 3.xml's profile is the library's again
    EXPECT_EQ(Names(library->List()), (std::vector<std::string>{"Doom", "quake"}));
}

}  // namespace
