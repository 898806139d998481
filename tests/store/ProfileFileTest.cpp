/*
 * Saves and loads device profiles as XML files and compares them with the binary image in the
 * caller's memory. A save takes the structure from the template __default.xml in the folder named
 * by the image's own identifiers, fills in the values and writes the result under the given name;
 * a load reads from the folder of the latest factory call. The template stays parsed between
 * saves, which several tests check by changing the file or the values. Images are often prefilled
 * with 0xEE, so that a field the load did not touch can be told from one it set to zero.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <set>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

constexpr int kProfiles = 2;
constexpr int kButtons = 3;

// Every field the files carry gets a value of its own; reserved bytes stay zero
// since no file holds them.
void FillEveryField(GuardedImage& image) {
    // Eight bits wide, so it wraps from 255 to 0: fields 256 steps apart share a value, while
    // neighbours differ and a swap of two would be noticed.
    uint8_t next = 1;
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    image.Header().FirmwareVer = next++;
    image.Header().HardwareVer = next++;
    for (int p = 0; p < kProfiles; ++p) {
        auto& profile = image.Profile(p);
        for (uint8_t* field : {&profile.ProfileIndex, &profile.DPI, &profile.SensorPollRate, &profile.X_Rate,
                               &profile.Y_Rate}) {
            *field = next++;
        }
        for (int b = 0; b < kButtons; ++b) {
            auto& button = image.Button(p, b);
            button.BtnIndex = next++;
            button.FunID = next++;
            button.FunExt = next++;
            button.ButtonSize = next++;
            for (auto& step : button.Steps) {
                step.UsageID = next++;
                step.Usage = next++;
                // The factor spreads the value over both bytes of the field: 2 gives 502, or
                // 0x1f6. The largest product, 255 * 251 = 64005, still fits in 16 bits.
                step.MiniSec = uint16_t(next++ * 251);
            }
        }
    }
}

class ProfileFile : public ::testing::Test {
protected:
    void WriteDeviceFile(const std::string& name, const std::string& xml) {
        WriteText(base.DeviceFolder() / name, xml);
    }

    // Declared first, so the base folder is in place before the factory call that makes store.
    BaseFolder base;
    std::unique_ptr<Pelmar> store = MakePelmar();
    orvane::DeviceDescription shape = Shape(kProfiles, kButtons);
};

// The file sits between two separate images, so a field that either direction drops or misplaces
// makes them differ.
TEST_F(ProfileFile, SavedFileReadsBackIntoAnIdenticalImage) {
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16));
    GuardedImage saved(kProfiles, kButtons);
    FillEveryField(saved);
    ASSERT_EQ(store->SavePelmarProfile(&shape, saved.Data(), u"mine.xml"), 1);

    GuardedImage loaded(kProfiles, kButtons);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"mine.xml"), 1);
    EXPECT_TRUE(loaded.SameImageAs(saved));
    EXPECT_TRUE(loaded.GuardIntact());
}

TEST_F(ProfileFile, NumbersAreWrittenInTheirFormats) {
    WriteDeviceFile("__default.xml", ProfileXml(1, 1, 1));
    const auto one = Shape(1, 1);
    GuardedImage image(1, 1);
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    // Written without padding as 0xa, whereas a UsageID of 5 is padded to two digits as 0x05.
    image.Profile(0).DPI = 0x0A;
    // Reserved bytes become plain hex pairs in order: five zero bytes give ten zeros, then 7f
    // follows.
    image.Header().Dummy[5] = 0x7F;
    // The three values are UsageID, Usage and MiniSec; 500 is 0x1f4.
    image.Button(0, 0).Steps[0] = {5, 0x80, 500};
    ASSERT_EQ(store->SavePelmarProfile(&one, image.Data(), u"out.xml"), 1);
    const std::string text = ReadText(base.DeviceFolder() / "out.xml");
    for (const char* expected : {"VendorID=\"0x1209\"", "DPI=\"0xa\"", "UsageID=\"0x05\"", "Usage=\"0x80\"",
                                 "MiniSec=\"0x1f4\"", "Dummy=\"00000000007f\"", "<!-- factory -->"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    EXPECT_NE(text.find("Dummy=\"\""), std::string::npos) << "all-zero reserved bytes give an empty value";
}

// The template decides how many steps a file has. The image holds values for steps 8 to 15 too,
// but with no element to carry them they are dropped without an error.
TEST_F(ProfileFile, TemplateWithEightStepsCarriesOnlyThoseSteps) {
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 8));
    GuardedImage saved(kProfiles, kButtons);
    FillEveryField(saved);
    ASSERT_EQ(store->SavePelmarProfile(&shape, saved.Data(), u"eight.xml"), 1);

    GuardedImage loaded(kProfiles, kButtons, 0xEE);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"eight.xml"), 1);
    const auto& button = loaded.Button(1, 2);
    EXPECT_EQ(button.Steps[7].UsageID, saved.Button(1, 2).Steps[7].UsageID);
    EXPECT_EQ(button.Steps[8].UsageID, 0xEE) << "step 8 is not in the file and keeps its value";
    EXPECT_EQ(uint16_t(button.Steps[15].MiniSec), 0xEEEE) << "packed field read by value";
}

// Positions count from zero among the root's children, and ProfileN is read only at position N +
// 1. Comments, processing instructions, CDATA and real text each take a position; white space
// between elements takes none. A profile that fails the rule is skipped and the load still returns
// 1.
TEST_F(ProfileFile, ProfilesCountOnlyWhereNameAndPositionAgree) {
    struct Case {
        const char* what;
        std::string xml;
        uint8_t slot0Rate;
    };
    // The empty Buttons element is needed: a profile without one would stop the load with 0.
    const std::string hardware = "<HardWareDesc X_Rate=\"0x11\"/><Buttons/>";
    // In the last case header, Profile0, x, y and Profile3 stand at positions 0 to 4. Profile3
    // therefore agrees with its position, but the image holds two profiles and must not be written
    // beyond them.
    const Case cases[] = {
        {"Profile3 at position 2 is skipped",
         "<C><!--x--><DeviceHeader/><Profile3>" + hardware + "</Profile3></C>", 0xEE},
        {"comment before the header shifts nothing",
         "<C><!--x--><DeviceHeader/><Profile1>" + hardware + "</Profile1></C>", 0x11},
        {"header at position 0, Profile1 at 2",
         "<C><DeviceHeader/><?pi x?><Profile1>" + hardware + "</Profile1></C>", 0x11},
        {"real text counts as a position", "<C><DeviceHeader/>text<Profile1>" + hardware + "</Profile1></C>",
         0x11},
        {"CDATA counts as a position",
         "<C><DeviceHeader/><![CDATA[x]]><Profile1>" + hardware + "</Profile1></C>", 0x11},
        {"white space is not a position",
         "<C>\n  <DeviceHeader/>\n  <!--x-->\n  <Profile1>\n" + hardware + "\n</Profile1>\n</C>", 0x11},
        {"Profile0 and profiles beyond the image are ignored",
         "<C><DeviceHeader/><Profile0>" + hardware +
             "</Profile0><x/><y/><Profile3>"
             "<HardWareDesc X_Rate=\"0x11\"/><Buttons><B FunID=\"0x1\"/></Buttons></Profile3></C>",
         0xEE},
    };
    for (const auto& c : cases) {
        WriteDeviceFile("case.xml", c.xml);
        GuardedImage image(kProfiles, kButtons, 0xEE);
        EXPECT_EQ(store->LoadPelmarProfile(&shape, image.Data(), u"case.xml"), 1) << c.what;
        EXPECT_EQ(image.Profile(0).X_Rate, c.slot0Rate) << c.what;
        EXPECT_TRUE(image.GuardIntact()) << c.what;
    }
}

// Unlike a malformed file, a well-formed one with a gap is applied up to that gap. Profile2 has
// its hardware values read before the missing Buttons is noticed, so the image is left partly
// changed and the result is 0.
TEST_F(ProfileFile, ProfileWithoutButtonsStopsTheLoadAfterWhatCameBefore) {
    WriteDeviceFile("broken.xml",
                    "<C><DeviceHeader ProductID=\"0x3\"/><!--x-->"
                    "<Profile1><HardWareDesc X_Rate=\"0x4\"/><Buttons><B FunID=\"0x1\"/></Buttons></Profile1>"
                    "<Profile2><HardWareDesc X_Rate=\"0x6\"/><Other/></Profile2></C>");
    GuardedImage image(kProfiles, kButtons, 0xEE);
    EXPECT_EQ(store->LoadPelmarProfile(&shape, image.Data(), u"broken.xml"), 0);
    EXPECT_EQ(image.Header().ProductID, 3);
    EXPECT_EQ(image.Button(0, 0).FunID, 1);
    EXPECT_EQ(image.Profile(1).X_Rate, 6);
    EXPECT_EQ(image.Button(1, 0).FunID, 0xEE);
}

TEST_F(ProfileFile, BrokenTemplateWritesNothing) {
    // One template lacks HardWareDesc, one has a comment where Buttons belongs, and one never
    // closes its root.
    const std::string cases[] = {
        "<C><DeviceHeader/><!--x--><Profile1><Buttons/></Profile1></C>",
        "<C><DeviceHeader/><!--x--><Profile1><HardWareDesc/><!--no buttons--></Profile1></C>",
        "<C><DeviceHeader/>",
    };
    GuardedImage image(kProfiles, kButtons);
    // The save finds its template through these identifiers; without them it would fail for want
    // of a folder and the broken templates would go untested.
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    for (const auto& xml : cases) {
        WriteDeviceFile("__default.xml", xml);
        EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"new.xml"), 0) << xml;
        EXPECT_FALSE(fs::exists(base.DeviceFolder() / "new.xml")) << xml;
    }
    fs::remove(base.DeviceFolder() / "__default.xml");
    EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"new.xml"), 0) << "no template";
    EXPECT_FALSE(fs::exists(base.DeviceFolder() / "new.xml"));
}

// The template stays parsed from one save to the next; a template file with
// another size, modification time or inode is read afresh by the next save.
TEST_F(ProfileFile, ChangedTemplateIsReadAfresh) {
    const fs::path file = base.DeviceFolder() / "__default.xml";
    GuardedImage image(kProfiles, kButtons);
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    // The lead comment stands in the template alone, so finding it in the output tells which
    // version of the template the save used.
    const auto savedLead = [&](const std::string& lead) {
        return store->SavePelmarProfile(&shape, image.Data(), u"out.xml") == 1 &&
               ReadText(base.DeviceFolder() / "out.xml").find(lead) != std::string::npos;
    };
    // Tells whether the template is still the same file on disk or another one under the same
    // name.
    const auto inode = [&] {
        struct stat info {};
        stat(file.c_str(), &info);
        return info.st_ino;
    };
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16, "<!-- first -->"));
    ASSERT_TRUE(savedLead("<!-- first -->"));
    ASSERT_TRUE(savedLead("<!-- first -->")) << "a second save from the kept template";

    // another size, written in place
    const ino_t original = inode();
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16, "<!-- second, longer -->"));
    // Each step makes sure of what stayed the same, so that the intended difference is what
    // triggers the new read.
    ASSERT_EQ(inode(), original);
    EXPECT_TRUE(savedLead("<!-- second, longer -->"));

    // the same size in place, with another modification time
    const auto written = fs::last_write_time(file);
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16, "<!-- third!, longer -->"));
    // The time is set back by hand, since two quick writes could fall within one tick of the file
    // system's clock. The lead has as many characters as the one before, so the size gives no
    // hint.
    fs::last_write_time(file, written - std::chrono::seconds(10));
    ASSERT_EQ(inode(), original);
    EXPECT_TRUE(savedLead("<!-- third!, longer -->"));

    // the same size and modification time, another file put in its place
    const auto before = fs::last_write_time(file);
    WriteText(base.DeviceFolder() / "replacement",
              ProfileXml(kProfiles, kButtons, 16, "<!-- fourth, longer -->"));
    // Copies the old time onto the new file before the rename, which leaves the inode as the
    // difference.
    fs::last_write_time(base.DeviceFolder() / "replacement", before);
    fs::rename(base.DeviceFolder() / "replacement", file);
    ASSERT_NE(inode(), original);
    ASSERT_EQ(fs::last_write_time(file), before);
    EXPECT_TRUE(savedLead("<!-- fourth, longer -->"));
}

// Saves after the first put the changed values into the kept text of the
// filled template. Each must give the very file that a fresh fill of the
// template gives, whether a value keeps its length or not.
TEST_F(ProfileFile, SavesFromTheKeptTemplateEqualAFreshFill) {
    const fs::path file = base.DeviceFolder() / "__default.xml";
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16));
    GuardedImage image(kProfiles, kButtons);
    FillEveryField(image);
    // The first save parses and fills the template; the saves that follow can start from the text
    // it left behind.
    ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"first.xml"), 1);

    // The changes add up in one image. The first turns DPI from 4 into 5, one digit for one digit;
    // a value of another length must also shift all the text behind it.
    const std::function<void(GuardedImage&)> changes[] = {
        [](GuardedImage& i) { i.Profile(0).DPI ^= 0x01; },                          // same length
        [](GuardedImage& i) { i.Button(1, 2).Steps[3].MiniSec = 0x1234; },          // longer
        [](GuardedImage& i) { i.Header().Dummy[2] = 0x40; },                        // bytes appear
        [](GuardedImage& i) { i.Button(1, 2).Steps[3].MiniSec = 0x5; },             // shorter
        [](GuardedImage& i) { i.Header().Dummy[2] = 0; },                           // bytes go
    };
    // Each round saves the same image twice, once from the kept text and once after a forced fresh
    // read. That fresh fill is then the kept text the next round's change goes into.
    for (size_t c = 0; c < std::size(changes); ++c) {
        changes[c](image);
        ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"kept.xml"), 1);
        // another modification time: the next save parses and fills the template afresh
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(10));
        ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"fresh.xml"), 1);
        EXPECT_EQ(ReadText(base.DeviceFolder() / "kept.xml"), ReadText(base.DeviceFolder() / "fresh.xml"))
            << "change " << c;
    }
}

// A template whose own text holds what the kept text marks values with is
// filled and formatted on every save.
TEST_F(ProfileFile, TemplateHoldingTheValueMarkStillSavesEveryValue) {
    // The literal is split because a hex escape swallows every hex digit that follows: written
    // together, \x7f and 0 would be read as one escape.
    const std::string lead = "<!-- \x7f" "0\x7f \x7f" "7\x7f -->";
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16, lead));
    GuardedImage image(kProfiles, kButtons);
    FillEveryField(image);
    // A single save would not do: the second one has new values to place, and MiniSec grows from
    // 0x3 to 0x3000. The lead must come through both times as it was, not be taken for a place to
    // put a value.
    for (int round = 0; round < 2; ++round) {
        image.Profile(1).DPI = uint8_t(0x20 + round);
        image.Button(0, 1).Steps[15].MiniSec = uint16_t(round == 0 ? 0x3 : 0x3000);
        ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"marked.xml"), 1);
        GuardedImage loaded(kProfiles, kButtons);
        ASSERT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"marked.xml"), 1);
        EXPECT_TRUE(loaded.SameImageAs(image)) << "round " << round;
        EXPECT_NE(ReadText(base.DeviceFolder() / "marked.xml").find(lead), std::string::npos);
    }
}

// The bad file has a readable header before its unclosed root, so an untouched image shows that
// nothing is applied until the whole text has parsed.
TEST_F(ProfileFile, UnreadableFileLeavesTheImageUntouched) {
    WriteDeviceFile("bad.xml", "<C><DeviceHeader ProductID=\"0x3\"/>");
    // A folder under the requested name counts as unreadable, like a missing file.
    fs::create_directories(base.DeviceFolder() / "folder.xml");
    for (const char16_t* name : {u"bad.xml", u"missing.xml", u"folder.xml"}) {
        GuardedImage image(kProfiles, kButtons, 0xEE);
        EXPECT_EQ(store->LoadPelmarProfile(&shape, image.Data(), name), 0) << Narrow(name);
        EXPECT_TRUE(image.SameImageAs(GuardedImage(kProfiles, kButtons, 0xEE))) << Narrow(name);
    }
}

// An element with no attributes is treated as carrying no values: a load leaves its fields alone,
// and a save adds nothing to it. Its children are still visited in both directions.
TEST_F(ProfileFile, AttributelessElementsKeepTheirFieldsOnLoadAndStayBareOnSave) {
    WriteDeviceFile("bare.xml",
                    "<C><DeviceHeader/><!--x--><Profile1><HardWareDesc/><Buttons>"
                    "<Bare><S UsageID=\"0x4d\"/></Bare></Buttons></Profile1></C>");
    GuardedImage image(kProfiles, kButtons, 0xEE);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, image.Data(), u"bare.xml"), 1);
    EXPECT_EQ(image.Button(0, 0).FunID, 0xEE);
    EXPECT_EQ(image.Button(0, 0).Steps[0].UsageID, 0x4D) << "steps of a bare button are still read";
    EXPECT_EQ(image.Button(0, 0).Steps[0].Usage, 0xEE);

    WriteDeviceFile(
        "__default.xml",
        "<C><DeviceHeader/><!--x--><Profile1><HardWareDesc/><Buttons>"
        "<Bare><S/><S Keep=\"1\"/></Bare><Key FunID=\"0x0\" Color=\"red\"><S/><S Keep=\"1\"/></Key>"
        "</Buttons></Profile1></C>");
    // The image was filled with 0xEE, identifiers included, so they must be set for the save to
    // find its template.
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"out.xml"), 1);
    const std::string text = ReadText(base.DeviceFolder() / "out.xml");
    EXPECT_NE(text.find("<Bare>"), std::string::npos);
    EXPECT_NE(text.find("Color=\"red\""), std::string::npos) << "other attributes pass through";
    EXPECT_EQ(text.find("<S UsageID"), std::string::npos) << "bare steps stay bare";
    // An element with at least one attribute of any name receives the fields, placed after those
    // it already had.
    EXPECT_NE(text.find("<S Keep=\"1\" UsageID=\"0xee\""), std::string::npos);
}

// Reading skips leading blanks, accepts a sign and an optional 0x, and stops at the first
// character that is no hex digit; the low bits then go into the field. No digits at all gives 0,
// not the old value.
TEST_F(ProfileFile, NumberTextsReadAsUnsignedHexTruncatedToTheField) {
    struct Case {
        const char* text;
        uint8_t rate;      // 8-bit field
        uint16_t miniSec;  // 16-bit field
    };
    // A minus sign wraps around, so -1 sets every bit. 12abz9 ends at the z and gives 0x12ab, of
    // which the 8-bit field keeps 0xab. 0x1234567 gives the same as 0x12345: its last two digits
    // are not read.
    const Case cases[] = {
        {"1f", 31, 31},
        {"0x1f", 31, 31},
        {"0X1F", 31, 31},
        {"g7", 0, 0},
        {"0x123", 0x23, 0x123},
        {" \t+a", 10, 10},
        {"-1", 0xFF, 0xFFFF},
        {"0xg", 0, 0},
        {"", 0, 0},
        {"0x1234567", 0x45, 0x2345},
        {"12abz9", 0xab, 0x12ab},
    };
    for (const auto& c : cases) {
        WriteDeviceFile("n.xml", std::string("<C><DeviceHeader/><!--x--><Profile1><HardWareDesc X_Rate=\"") +
                                     c.text + "\"/><Buttons><B><S MiniSec=\"" + c.text +
                                     "\"/></B></Buttons></Profile1></C>");
        GuardedImage image(kProfiles, kButtons, 0xEE);
        ASSERT_EQ(store->LoadPelmarProfile(&shape, image.Data(), u"n.xml"), 1);
        EXPECT_EQ(image.Profile(0).X_Rate, c.rate) << c.text;
        EXPECT_EQ(uint16_t(image.Button(0, 0).Steps[0].MiniSec), c.miniSec) << c.text;
    }
}

// The surplus elements stay in the saved file, so the load that follows has to skip them as well.
TEST_F(ProfileFile, ElementsBeyondTheImageAreIgnored) {
    // One profile with more buttons and steps than the image holds, and a second
    // profile element although the image has one profile.
    WriteDeviceFile("__default.xml", ProfileXml(2, 3, 20));
    const auto small = Shape(1, 2);
    GuardedImage image(1, 2, 0x11);
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    ASSERT_EQ(store->SavePelmarProfile(&small, image.Data(), u"big.xml"), 1);
    // Another fill than the saved image, so that the 0x11 found at the end must have come from the
    // file.
    GuardedImage loaded(1, 2, 0x22);
    ASSERT_EQ(store->LoadPelmarProfile(&small, loaded.Data(), u"big.xml"), 1);
    EXPECT_TRUE(loaded.GuardIntact());
    EXPECT_EQ(loaded.Button(0, 1).Steps[15].UsageID, 0x11);
}

// The two directions choose their folder differently: a save follows the identifiers in the image
// header, a load those of the latest factory call.
TEST_F(ProfileFile, SaveUsesTheImagesFolderAndLoadTheFactoryIdentifiers) {
    const fs::path other = base.DeviceFolder(kVendor, 0x0003);
    WriteText(other / "__default.xml", ProfileXml(kProfiles, kButtons, 16));
    GuardedImage image(kProfiles, kButtons);
    FillEveryField(image);
    image.Header().ProductID = 0x0003;
    ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"there.xml"), 1);
    EXPECT_TRUE(fs::exists(other / "there.xml"));

    GuardedImage loaded(kProfiles, kButtons);
    EXPECT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"there.xml"), 0)
        << "loads look in the folder of the factory's identifiers";
    // The new object itself is not used: its factory call alone moves the loads of store to the
    // other folder.
    auto third = MakePelmar(kVendor, 0x0003);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"there.xml"), 1);
    EXPECT_TRUE(loaded.SameImageAs(image));
}

// A file name has to be a plain name inside the device folder. Names with a slash or backslash,
// the dot names and the empty name are refused in both directions.
TEST_F(ProfileFile, NamesThatLeaveTheDeviceFolderAreRefused) {
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16));
    // This file and sub/inner.xml exist and are well formed, so a load that followed the path
    // would succeed; a refusal cannot be put down to a missing file.
    WriteText(base.Path() / "Database" / "outside.xml", ProfileXml(kProfiles, kButtons, 16));
    fs::create_directories(base.DeviceFolder() / "sub");
    WriteDeviceFile("sub/inner.xml", ProfileXml(kProfiles, kButtons, 16));
    // The comparison at the end covers the whole base folder, so a file written anywhere in it
    // would be noticed.
    const std::string before = Snapshot(base.Path());
    GuardedImage image(kProfiles, kButtons);
    FillEveryField(image);
    for (const char16_t* name :
         {u"../outside.xml", u"sub/inner.xml", u"..", u".", u"", u"sub\\inner.xml", u"/tmp/abs.xml"}) {
        EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), name), 0) << Narrow(name);
        GuardedImage loaded(kProfiles, kButtons, 0xEE);
        EXPECT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), name), 0) << Narrow(name);
        EXPECT_TRUE(loaded.SameImageAs(GuardedImage(kProfiles, kButtons, 0xEE))) << Narrow(name);
    }
    EXPECT_EQ(Snapshot(base.Path()), before);
    EXPECT_FALSE(fs::exists("/tmp/abs.xml"));
}

TEST_F(ProfileFile, FailedWriteIsReportedAndKeepsTheOldFile) {
    WriteDeviceFile("__default.xml", ProfileXml(kProfiles, kButtons, 16));
    WriteDeviceFile("__working.xml", "old content");
    // A folder stands where the file should go, so the finished text cannot be moved into place.
    fs::create_directories(base.DeviceFolder() / "taken.xml" / "inside");
    GuardedImage image(kProfiles, kButtons);
    FillEveryField(image);

    EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"taken.xml"), 0) << "target is a folder";
    EXPECT_TRUE(fs::is_directory(base.DeviceFolder() / "taken.xml" / "inside"));

    // A file-size limit makes the write itself fail, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit returns an error instead of ending the
    // process. The soft limit alone is lowered, so that it can be raised again afterwards.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tight);
    const int result = store->SavePelmarProfile(&shape, image.Data(), u"__working.xml");
    // Restored before the checks, so that neither the test's own output nor later tests run under
    // the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(result, 0);
    // The old text survives because the new one does not go straight into the target, which would
    // have been cut before the write failed.
    EXPECT_EQ(ReadText(base.DeviceFolder() / "__working.xml"), "old content");

    // Covers both failures at once: whatever the save wrote on its way to the target must be gone
    // again.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(base.DeviceFolder()))
        left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"__default.xml", "__working.xml", "taken.xml"}))
        << "no temporary file is left behind";
}

}  // namespace
