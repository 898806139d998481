/*
 * Tests the store library on real model data: one device description, one factory configuration
 * and the profile files per row of kModels. For each test the fixture makes a temporary folder
 * current and copies one model folder into it; the test then makes a store from the vendor and
 * product ids alone. What the store loads is compared with the row, with a second image or with
 * the file text, and the folder is removed with the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

// Expected values for one model. productId picks the folder and the store, while loaderProduct is
// compared with fwProductID and may differ from it, as 0x0002 does from 0x0001 in the first row.
struct Model {
    uint16_t productId;
    const char* name;
    int profiles, pages, buttons, minDpi, maxDpi, incDpi, updateFw, downloadBmp;
    uint16_t loaderProduct;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Model's namespace.
void PrintTo(const Model& model, std::ostream* out) { *out << model.name; }

const Model kModels[] = {
    {0x0001, "Orvane Talon", 5, 2, 10, 400, 3200, 100, 1, 1, 0x0002},
    {0x0003, "Orvane Wisp", 3, 1, 7, 200, 1600, 200, 0, 0, 0x0003},
};

// Each installed model folder, copied into a base folder of its own so that the
// round trip writes nowhere near the program folder.
class SampleModels : public ::testing::TestWithParam<Model> {
protected:
    void SetUp() override {
        const fs::path installed = fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "Database";
        // fs::copy creates the model folder itself but not a missing parent.
        fs::create_directories(base.Path() / "Database");
        fs::copy(installed / base.DeviceFolder(kVendor, GetParam().productId).filename(),
                 base.DeviceFolder(kVendor, GetParam().productId), fs::copy_options::recursive);
    }
    // Built before SetUp runs, so the current directory has already changed there and
    // ORVANE_PROGRAM_DIR has to be an absolute path.
    BaseFolder base;
};

TEST_P(SampleModels, DescriptionLoadsFullyInTheManagersTwoCalls) {
    const Model& model = GetParam();
    auto store = MakePelmar(kVendor, model.productId);
    orvane::DeviceDescription fixed{};
    // Has room for the fixed part only; the counts it returns size the block for the second call.
    ASSERT_EQ(store->LoadDeviceInfo(&fixed, sizeof fixed), 1);
    EXPECT_EQ(Narrow(fixed.Name), model.name);
    EXPECT_EQ(Narrow(fixed.Type), "Mouse");
    EXPECT_EQ(fixed.ProfileNum, model.profiles);
    EXPECT_EQ(fixed.PageNum, model.pages);
    EXPECT_EQ(fixed.ButtonNum, model.buttons);
    EXPECT_EQ(fixed.MinDPI, model.minDpi);
    EXPECT_EQ(fixed.MaxDPI, model.maxDpi);
    EXPECT_EQ(fixed.IncDPI, model.incDpi);
    EXPECT_EQ(fixed.UpdateFW, model.updateFw);
    EXPECT_EQ(fixed.DownloadBMP, model.downloadBmp);
    EXPECT_EQ(fixed.fwVendorID, kVendor);
    EXPECT_EQ(fixed.fwProductID, model.loaderProduct);
    EXPECT_LE(orvane::ProfileBytes(model.buttons), size_t(512 * model.pages)) << "a profile fits its pages";

    std::vector<uint8_t> block(
        orvane::DescriptionBlockSize(fixed.InterfaceNum, fixed.ComponentNum, fixed.ButtonNum));
    // PlaceDescriptionLists is given nothing but the block, so the fixed part with its counts must
    // be in it first.
    std::memcpy(block.data(), &fixed, sizeof fixed);
    orvane::PlaceDescriptionLists(block.data());
    auto& full = *reinterpret_cast<orvane::DeviceDescription*>(block.data());
    ASSERT_EQ(store->LoadDeviceInfo(&full, int(block.size())), 1);
    for (int i = 0; i < full.InterfaceNum; ++i) EXPECT_NE(orvane::Interfaces(full)[i].Type[0], 0) << i;
    for (int i = 0; i < full.ComponentNum; ++i) EXPECT_NE(orvane::Components(full)[i].Type[0], 0) << i;
    for (int i = 0; i < full.ButtonNum; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "/BMP/Button%02d.png", i + 1);
        EXPECT_EQ(Narrow(orvane::Buttons(full)[i].Bitmap), picture);
        EXPECT_NE(orvane::Buttons(full)[i].Type[0], 0) << i;
    }
}

TEST_P(SampleModels, FactoryConfigurationIsSoundAndRoundTrips) {
    const Model& model = GetParam();
    auto store = MakePelmar(kVendor, model.productId);
    const auto shape = Shape(model.profiles, model.buttons);
    GuardedImage factory(model.profiles, model.buttons);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, factory.Data(), u"__default.xml"), 1);
    EXPECT_EQ(factory.Header().VendorID, kVendor);
    EXPECT_EQ(factory.Header().ProductID, model.productId);
    for (int p = 0; p < model.profiles; ++p) {
        // Rates count hundreds of DPI: for the Talon, X_Rate must be at least 4 and Y_Rate at most
        // 32.
        EXPECT_GE(factory.Profile(p).X_Rate * 100, model.minDpi) << p;
        EXPECT_LE(factory.Profile(p).Y_Rate * 100, model.maxDpi) << p;
        const auto& left = factory.Button(p, 0);
        EXPECT_TRUE(left.FunID == 1 && left.FunExt == 0) << "every profile keeps a plain left click";
    }

    GuardedImage working(model.profiles, model.buttons);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, working.Data(), u"__working.xml"), 1);
    EXPECT_TRUE(working.SameImageAs(factory));

    // Changes the last button of the last profile (profile 4, button 9 for the Talon), so the
    // round trip has to carry data near the far end of the image. 0x1234 also needs more than one
    // byte.
    factory.Button(model.profiles - 1, model.buttons - 1).Steps[15] = {0x04, 0x81, 0x1234};
    ASSERT_EQ(store->SavePelmarProfile(&shape, factory.Data(), u"roundtrip.xml"), 1);
    GuardedImage reloaded(model.profiles, model.buttons);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, reloaded.Data(), u"roundtrip.xml"), 1);
    EXPECT_TRUE(reloaded.SameImageAs(factory));
    EXPECT_NE(ReadText(base.DeviceFolder(kVendor, model.productId) / "roundtrip.xml").find("<!--"),
              std::string::npos)
        << "the template's comment passes into saved files";
}

// Loading an installed file and saving the image gives the file back, but for
// the space the store's writer puts before "/>": every field of the format goes
// through both directions with its own width and text form.
TEST_P(SampleModels, ProfileFilesSaveBackByteForByte) {
    const Model& model = GetParam();
    auto store = MakePelmar(kVendor, model.productId);
    const auto shape = Shape(model.profiles, model.buttons);
    const fs::path folder = base.DeviceFolder(kVendor, model.productId);
    for (const char16_t* name : {u"__default.xml", u"__working.xml"}) {
        GuardedImage image(model.profiles, model.buttons);
        ASSERT_EQ(store->LoadPelmarProfile(&shape, image.Data(), name), 1);
        ASSERT_EQ(store->SavePelmarProfile(&shape, image.Data(), u"copy.xml"), 1);
        std::string expected = ReadText(folder / Narrow(name));
        // Puts a space between the quote and the slash. The insert moves the closing bracket to at
        // + 3, so the search resumes past the quote just handled.
        for (size_t at = expected.find("\"/>"); at != std::string::npos; at = expected.find("\"/>", at + 3))
            expected.insert(at + 1, " ");
        EXPECT_EQ(ReadText(folder / "copy.xml"), expected) << Narrow(name);
    }
}

// Cuts the seven characters of "Orvane " and leaves Talon or Wisp, since test names may not
// contain spaces. A new row needs the same prefix and a unique single word after it.
INSTANTIATE_TEST_SUITE_P(Installed, SampleModels, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name).substr(7); });

}  // namespace
