// CheckPelmarProfile and LoadSoundPelmarProfile: a profile file that would load as zeros where settings
// belong (empty, cut short, random bytes, a foreign root, a profile or button
// left out, a number that is none) is told from a whole configuration, with a
// reason; every file the store itself writes, and every shipped one, is sound.
#include <gtest/gtest.h>

#include <random>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

// The whole text and the shape share these counts, so removing one profile or button is enough to
// fall short of the model.
constexpr int kProfiles = 2;
constexpr int kButtons = 3;

// Changes the first occurrence only. A missing `from` fails the test, since the unchanged text
// would prove nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text without its first element `name`, from its start tag to its end tag.
std::string WithoutFirst(std::string text, const std::string& name) {
    // The start is matched by prefix, so `name` must not begin another element's name that comes
    // earlier. The 3 stands for the characters of "</" and ">": for "Key" the end tag is 3 + 3 = 6
    // long.
    const size_t from = text.find("<" + name);
    const size_t to = text.find("</" + name + ">", from);
    EXPECT_NE(to, std::string::npos) << name;
    if (to != std::string::npos) text.erase(from, to + name.size() + 3 - from);
    return text;
}

class ProfileSoundness : public ::testing::Test {
protected:
    // The store's verdict on `text` as the file `name`, and its reason.
    std::pair<int, std::string> Check(const std::string& text, const char16_t* name = u"__working.xml") {
        // The file goes where the store looks for it below the current folder, which BaseFolder
        // has set.
        WriteText(base.DeviceFolder() / Narrow(name), text);
        return Check(name);
    }
    std::pair<int, std::string> Check(const char16_t* name) {
        char16_t reason[256];
        // The fill keeps a reason that was not written from passing as an empty one.
        std::fill(std::begin(reason), std::end(reason), u'#');
        const int sound = store->CheckPelmarProfile(&shape, name, reason, 256);
        // Sends each verdict through the loading call too, so the tests below cover both
        // operations with one call.
        ExpectLoadGivesTheSameVerdict(name, sound, Narrow(reason));
        return {sound, Narrow(reason)};
    }
    // LoadSoundPelmarProfile judges as CheckPelmarProfile does; it loads a sound
    // file as LoadPelmarProfile does and leaves the image alone otherwise.
    void ExpectLoadGivesTheSameVerdict(const char16_t* name, int checked, const std::string& why) {
        // Both images start with the same fill. For an unsound file `expected` is never loaded, so
        // equality then means that the call left the caller's image untouched.
        GuardedImage loaded(kProfiles, kButtons, 0x5A);
        GuardedImage expected(kProfiles, kButtons, 0x5A);
        char16_t reason[256];
        std::fill(std::begin(reason), std::end(reason), u'#');
        EXPECT_EQ(store->LoadSoundPelmarProfile(&shape, loaded.Data(), name, reason, 256), checked) << why;
        EXPECT_EQ(Narrow(reason), why);
        if (checked) {
            EXPECT_EQ(store->LoadPelmarProfile(&shape, expected.Data(), name), 1) << why;
        }
        EXPECT_TRUE(loaded.SameImageAs(expected)) << why;
        EXPECT_TRUE(loaded.GuardIntact()) << why;
    }

    // Declared before the store, so the temporary folder is current when the store is made and is
    // removed only after the store is gone.
    BaseFolder base;
    std::unique_ptr<Pelmar> store = MakePelmar();
    orvane::DeviceDescription shape = Shape(kProfiles, kButtons);
    const std::string whole = ProfileXml(kProfiles, kButtons, 16);
};

TEST_F(ProfileSoundness, DamagedFilesAreToldWithTheirReason) {
    // The fixed seed gives the same 700 bytes on every run, so a failure can be repeated.
    std::mt19937 random(35);
    std::string noise(700, '\0');
    for (char& c : noise) c = char(random());
    // The limits are crossed by values that need one more bit or digit: 0x1ff is 511 where a byte
    // ends at 255, and 0x10000 is one more than 0xffff. The last two cases ask for the place as
    // well, which a user needs to find the fault in the file.
    const struct {
        const char* what;
        std::string text;
        const char* reason;  // a part of the reason
    } cases[] = {
        {"empty", "", "empty"},
        {"cut short", whole.substr(0, whole.size() / 2), "not well-formed XML"},
        {"random bytes", noise, "not well-formed XML"},
        {"a foreign root", "<Foo/>", "no DeviceHeader"},
        {"a profile left out", WithoutFirst(whole, "Profile2"), "Profile2"},
        {"a profile header left out", Replaced(whole, "<HardWareDesc ", "<Hardware "), "HardWareDesc"},
        {"a button left out", WithoutFirst(whole, "Key"), "holds 2 buttons where the model has 3"},
        {"a number that is none", Replaced(whole, "X_Rate=\"0x8\"", "X_Rate=\"banana\""),
         "X_Rate=\"banana\""},
        {"an empty number", Replaced(whole, "FunID=\"0x0\"", "FunID=\"\""), "FunID"},
        {"a byte too large", Replaced(whole, "Y_Rate=\"0x8\"", "Y_Rate=\"0x1ff\""), "does not fit one byte"},
        {"a step too large", Replaced(whole, "MiniSec=\"0x00\"", "MiniSec=\"0x10000\""), "two bytes"},
        {"a step's place", Replaced(whole, "MiniSec=\"0x00\"", "MiniSec=\"0x10000\""),
         "Profile1, button 1, step 1: MiniSec=\"0x10000\" does not fit two bytes"},
        {"a header's place", Replaced(whole, "X_Rate=\"0x8\"", "X_Rate=\"0x\""),
         "Profile1 HardWareDesc: X_Rate=\"0x\" is not a hexadecimal number"},
    };
    for (const auto& c : cases) {
        const auto [sound, reason] = Check(c.text);
        EXPECT_EQ(sound, 0) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
    // This name was never written, so the missing file must be told from an empty one.
    const auto [sound, reason] = Check(u"absent.xml");
    EXPECT_EQ(sound, 0);
    EXPECT_NE(reason.find("does not exist"), std::string::npos) << reason;
}

TEST_F(ProfileSoundness, WholeConfigurationsAreSound) {
    // A file may hold more than the model needs, here 3 profiles of 5 buttons for a shape of 2 and
    // 3, and fewer steps than sixteen. " 1A " is read as hexadecimal despite its blanks and
    // missing 0x. A button may lack its attributes altogether, whereas an attribute that is
    // present but empty is refused above.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"every element with its attributes", whole},
        {"fewer steps than sixteen", ProfileXml(kProfiles, kButtons, 8)},
        {"more profiles and buttons than the model", ProfileXml(kProfiles + 1, kButtons + 2, 16)},
        {"numbers without 0x, in capitals, with blanks",
         Replaced(whole, "X_Rate=\"0x8\"", "X_Rate=\" 1A \"")},
        {"a button without attributes",
         Replaced(whole, "<Key BtnIndex=\"0x0\" FunID=\"0x0\" FunExt=\"0x0\" ButtonSize=\"0x0\">", "<Key>")},
    };
    for (const auto& c : cases) {
        const auto [sound, reason] = Check(c.text);
        EXPECT_EQ(sound, 1) << c.what << ": " << reason;
        // A sound file must clear the caller's buffer, which Check had filled with '#'.
        EXPECT_EQ(reason, "") << c.what;
    }
}

TEST_F(ProfileSoundness, WhatTheStoreSavesIsSound) {
    // Saving starts from this file as its template; the next test shows that a damaged one makes
    // the save fail.
    WriteText(base.DeviceFolder() / "__default.xml", whole);
    // 0xFF in each byte gives the fields their largest values, so the saved numbers must still fit
    // the limits that the check applies.
    GuardedImage image(kProfiles, kButtons, 0xFF);
    image.Header().VendorID = kVendor;
    image.Header().ProductID = kProduct;
    ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"saved.xml"), 1);
    EXPECT_EQ(Check(u"saved.xml").first, 1) << Check(u"saved.xml").second;
}

TEST_F(ProfileSoundness, ADamagedTemplateSavesNothing) {
    // The first has a foreign root; the second has a device header after a comment but no
    // profiles. A failed save must leave no partial file behind.
    for (const std::string& damaged :
         {std::string("<Foo/>"), std::string("<C><!--x--><DeviceHeader/></C>")}) {
        WriteText(base.DeviceFolder() / "__default.xml", damaged);
        GuardedImage image(kProfiles, kButtons, 0x11);
        image.Header().VendorID = kVendor;
        image.Header().ProductID = kProduct;
        EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"out.xml"), 0) << damaged;
        EXPECT_FALSE(fs::exists(base.DeviceFolder() / "out.xml")) << damaged;
    }
}

TEST_F(ProfileSoundness, AReasonIsCutToTheCallersBuffer) {
    WriteText(base.DeviceFolder() / "__working.xml", "<Foo/>");
    char16_t reason[8];
    reason[7] = u'#';
    // The capacity is one less than the buffer: six characters and the ending zero fill 0 to 6,
    // and the '#' at 7 shows that nothing was written past them.
    EXPECT_EQ(store->CheckPelmarProfile(&shape, u"__working.xml", reason, 7), 0);
    EXPECT_EQ(reason[6], u'\0');
    EXPECT_EQ(reason[7], u'#');
}

TEST(InstalledProfileFiles, AreSound) {
    // ORVANE_PROGRAM_DIR must be set for this test, as a path cannot be made from a null pointer.
    const fs::path installed = fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "Database";
    // Product id with its profile and button counts. Counts larger than those in the shipped files
    // would make the check report something left out.
    const struct {
        uint16_t product;
        int profiles, buttons;
    } models[] = {{0x0001, 5, 10}, {0x0003, 3, 7}};
    BaseFolder base;
    for (const auto& model : models) {
        fs::create_directories(base.DeviceFolder(kVendor, model.product));
        auto store = MakePelmar(kVendor, model.product);
        const orvane::DeviceDescription shape = Shape(model.profiles, model.buttons);
        for (const char* name : {"__default.xml", "__working.xml"}) {
            // Only the last part of the device folder's path is used, since the installed Database
            // names its folders in the same way. The check runs on copies, so the installation
            // stays untouched.
            fs::copy_file(installed / base.DeviceFolder(kVendor, model.product).filename() / name,
                          base.DeviceFolder(kVendor, model.product) / name);
            char16_t reason[256] = {};
            EXPECT_EQ(store->CheckPelmarProfile(&shape, Wide(name).c_str(), reason, 256), 1)
                << name << ": " << Narrow(reason);
        }
    }
}

}  // namespace
