/*
 * Fills a device folder with files and checks which names the three listing methods of Pelmar hand
 * back. Each listing goes through List, which builds an image header with the wanted identifiers,
 * calls the method through a member pointer and turns the slots into strings. The caller's slot
 * count includes the empty slot that ends the list, so n slots carry at most n - 1 names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

class FolderListing : public ::testing::Test {
protected:
    using Listing = int (Pelmar::*)(const uint8_t*, char16_t*, int);

    // Names listed for the image's identifiers into `slots` slots, checking that
    // nothing was written past them.
    std::vector<std::string> List(Listing listing, int slots, uint16_t productId = kProduct) {
        GuardedImage image(0, 0);
        image.Header().VendorID = kVendor;
        image.Header().ProductID = productId;
        // One slot more than the method is told about, filled with a mark that must survive the
        // call.
        std::vector<char16_t> names(size_t(slots + 1) * orvane::kNameSlotChars, u'#');
        EXPECT_EQ((store.get()->*listing)(image.Data(), names.data(), slots), 1);
        EXPECT_TRUE(std::all_of(names.end() - orvane::kNameSlotChars, names.end(), [](char16_t c) {
            return c == u'#';
        })) << "written past the slots";
        // Drops the marked slot, which would otherwise be read as a name.
        names.resize(size_t(slots) * orvane::kNameSlotChars);
        return Names(names);
    }

    // The content is no XML, bitmap or firmware: a listing goes by the name alone.
    void Touch(const std::string& name) { WriteText(base.DeviceFolder() / name, "x"); }

    BaseFolder base;
    // The factory gets a product that no image here uses, so a listing that followed the factory's
    // identifiers would find nothing.
    std::unique_ptr<Pelmar> store = MakePelmar(kVendor, 0x7777);
};

// A folder is enumerated in no fixed order, so names are compared as sets.
std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST_F(FolderListing, ListsFilesAndFoldersByExactExtension) {
    for (const char* name : {"a.xml", "__working.xml", "__DeviceInfo.xml", "b.XML", "c.xml.bak", "fw.fwm",
                             "__default.bmp", "logo.bmp", "x.bmpx"}) {
        Touch(name);
    }
    // A folder whose name ends in .xml is listed like a file.
    fs::create_directories(base.DeviceFolder() / "old.xml");
    EXPECT_EQ(AsSet(List(&Pelmar::GetAllProfileName, 50)),
              (std::set<std::string>{"a.xml", "__working.xml", "__DeviceInfo.xml", "old.xml"}));
    EXPECT_EQ(AsSet(List(&Pelmar::GetAllFirmwareName, 50)), (std::set<std::string>{"fw.fwm"}));
    EXPECT_EQ(AsSet(List(&Pelmar::GetAllBitmapFileName, 50)),
              (std::set<std::string>{"__default.bmp", "logo.bmp"}));
}

TEST_F(FolderListing, MissingOrEmptyFolderGivesAnEmptyList) {
    EXPECT_TRUE(List(&Pelmar::GetAllProfileName, 5).empty());
    fs::create_directories(base.DeviceFolder());
    EXPECT_TRUE(List(&Pelmar::GetAllProfileName, 5).empty());
    // A single slot has room for the end of the list and nothing else.
    EXPECT_TRUE(List(&Pelmar::GetAllProfileName, 1).empty());
}

// A slot holds 32 characters with the terminator, so 31 is the longest name that fits. Longer
// names are left out whole, since a shortened one would name no existing file.
TEST_F(FolderListing, NamesThatDoNotFitASlotAreLeftOut) {
    const std::string fits = std::string(27, 'f') + ".xml";     // 31 characters
    const std::string tooLong = std::string(28, 'l') + ".xml";  // 32 characters
    Touch(fits);
    Touch(tooLong);
    Touch("\xff\xfe.xml");  // not UTF-8: no faithful name to hand over
    EXPECT_EQ(List(&Pelmar::GetAllProfileName, 10), std::vector<std::string>{fits});
}

TEST_F(FolderListing, StopsAtTheCallersSlots) {
    for (const char* name : {"1.xml", "2.xml", "3.xml", "4.xml", "5.xml"}) Touch(name);
    // Which two of the five come back depends on the enumeration order, so the count alone is
    // checked.
    const auto names = List(&Pelmar::GetAllProfileName, 3);
    EXPECT_EQ(names.size(), 2u) << "two names and the ending slot";
}

TEST_F(FolderListing, UsesTheImagesIdentifiers) {
    WriteText(base.DeviceFolder(kVendor, 0x0003) / "wisp.xml", "x");
    Touch("talon.xml");
    EXPECT_EQ(List(&Pelmar::GetAllProfileName, 5, 0x0003), std::vector<std::string>{"wisp.xml"});
}

}  // namespace
