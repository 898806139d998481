/*
 * Checks what the Pelmar objects share and how they find their folder. The identifiers of the
 * latest factory call hold for every object in the process, and the base is the current directory
 * at the moment of each call. Each test writes descriptions with different names into different
 * folders, so the name that is loaded tells which folder was used.
 */
#include <gtest/gtest.h>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

void WriteDescription(const fs::path& folder, const std::string& name) {
    WriteText(folder / "__DeviceInfo.xml", "<R><Device><I Name=\"" + name + "\"/></Device></R>");
}

// Returns a text of its own on failure, so that a failed load cannot pass for an empty name.
std::string LoadedName(Pelmar& store) {
    orvane::DeviceDescription description{};
    return store.LoadDeviceInfo(&description, sizeof description) ? Narrow(description.Name) : "<failed>";
}

TEST(Library, LastPelmarFactoryCallPicksTheFolderForEveryObject) {
    BaseFolder base;
    WriteDescription(base.DeviceFolder(kVendor, 0x0001), "first");
    WriteDescription(base.DeviceFolder(kVendor, 0x0003), "second");
    auto first = MakePelmar(kVendor, 0x0001);
    EXPECT_EQ(LoadedName(*first), "first");
    auto second = MakePelmar(kVendor, 0x0003);
    // The older object now reads the newer folder, although it was not touched in between.
    EXPECT_EQ(LoadedName(*first), "second");
    EXPECT_EQ(LoadedName(*second), "second");
}

TEST(Library, CurrentDirectoryIsReadAtEveryCall) {
    BaseFolder one;
    WriteDescription(one.DeviceFolder(), "one");
    auto store = MakePelmar();
    EXPECT_EQ(LoadedName(*store), "one");
    {
        // While it lives, the inner BaseFolder is the current directory; its end brings the outer
        // one back, as the last check needs.
        BaseFolder two;
        WriteDescription(two.DeviceFolder(), "two");
        EXPECT_EQ(LoadedName(*store), "two");
    }
    EXPECT_EQ(LoadedName(*store), "one");
}

// Short identifiers are padded with zeros: 0x12 becomes 0012 and 0xAB becomes 00ab.
TEST(Library, FolderNameUsesFourLowercaseHexDigits) {
    BaseFolder base;
    WriteDescription(base.Path() / "Database" / "VID0012_PID00ab", "small");
    auto store = MakePelmar(0x12, 0xAB);
    EXPECT_EQ(LoadedName(*store), "small");
}

// The refusals do not share one result: the listing and SavePelmarInfo answer 1 even here, the
// other calls 0.
TEST(Library, NullArgumentsAreRefusedWithoutACrash) {
    BaseFolder base;
    auto store = MakePelmar();
    const auto shape = Shape(1, 1);
    GuardedImage image(1, 1);
    EXPECT_EQ(store->LoadPelmarProfile(nullptr, image.Data(), u"a.xml"), 0);
    EXPECT_EQ(store->LoadPelmarProfile(&shape, nullptr, u"a.xml"), 0);
    EXPECT_EQ(store->SavePelmarProfile(&shape, image.Data(), nullptr), 0);
    EXPECT_EQ(store->LoadDeviceInfo(nullptr, 228), 0);
    EXPECT_EQ(store->GetAllProfileName(nullptr, nullptr, 0), 1);
    EXPECT_EQ(store->WriteProductInfo(nullptr), 0);
    EXPECT_EQ(store->SavePelmarInfo(nullptr), 1);
    auto strings = MakeXml(u"missing.xml");
    EXPECT_EQ(strings->GetResourceString(nullptr, nullptr, 0), 0);
}

}  // namespace
