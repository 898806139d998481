/*
 * Checks that WriteProductInfo puts four texts into the first Mouse element of the About file and
 * keeps the rest of its content. The method returns 0 whether or not it wrote, so the tests judge
 * by the file itself.
 */
#include <gtest/gtest.h>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

// The first Mouse lies one level deeper than the second, so the choice goes by document order and
// not by depth.
const char* const kAbout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<About>\n"
    "  <!-- shown by the About page -->\n"
    "  <Title>Orvane</Title>\n"
    "  <Info><Mouse ProductName=\"old\" Colour=\"black\"/></Info>\n"
    "  <Mouse ProductName=\"second\"/>\n"
    "</About>\n";

// Copies at most 63 characters, so the last one of each zeroed 64-character field remains as
// terminator.
orvane::ProductInfo Info(const std::u16string& name, const std::u16string& file,
                         const std::u16string& firmware, const std::u16string& hardware) {
    orvane::ProductInfo info{};
    name.copy(info.ProductName, 63);
    file.copy(info.File, 63);
    firmware.copy(info.FirmWare, 63);
    hardware.copy(info.HardWare, 63);
    return info;
}

class ProductInfo : public ::testing::Test {
protected:
    fs::path AboutFile() const { return base.Path() / "Help" / "About" / "file.xml"; }
    BaseFolder base;
    std::unique_ptr<Pelmar> store = MakePelmar();
};

// The texts are written as attributes in UTF-8, including those Mouse lacked before. Colour must
// survive because the attributes are set one by one and the element is not replaced.
TEST_F(ProductInfo, SecondWriteWinsAndTheRestOfTheFileStays) {
    WriteText(AboutFile(), kAbout);
    const auto first = Info(u"Orvane Talon", u"2.0.0", u"1.0", u"1.0");
    const auto second = Info(u"Orvane Wisp", u"2.0.1", u"0x12", u"Ä3");
    EXPECT_EQ(store->WriteProductInfo(&first), 0);
    EXPECT_EQ(store->WriteProductInfo(&second), 0);
    const std::string text = ReadText(AboutFile());
    for (const char* expected :
         {"ProductName=\"Orvane Wisp\"", "File=\"2.0.1\"", "FirmWare=\"0x12\"", "HardWare=\"Ä3\"",
          "Colour=\"black\"", "<!-- shown by the About page -->", "<Title>Orvane</Title>",
          "<Mouse ProductName=\"second\" />", "encoding=\"UTF-8\""}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // No trace of the first write may remain in any attribute.
    EXPECT_EQ(text.find("Talon"), std::string::npos);
}

// A missing file is not created, and a file without Mouse or with an unclosed root keeps its exact
// bytes.
TEST_F(ProductInfo, NothingIsWrittenWithoutAMouseElement) {
    const auto info = Info(u"Orvane Talon", u"2.0.0", u"1.0", u"1.0");
    EXPECT_EQ(store->WriteProductInfo(&info), 0);
    EXPECT_FALSE(fs::exists(AboutFile()));
    for (const std::string xml : {"<About><Title>x</Title></About>", "<About><Mouse>"}) {
        WriteText(AboutFile(), xml);
        EXPECT_EQ(store->WriteProductInfo(&info), 0);
        EXPECT_EQ(ReadText(AboutFile()), xml);
    }
}

}  // namespace
