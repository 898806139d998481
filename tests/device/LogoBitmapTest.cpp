/*
 * Checks how a black and white bitmap of 128 x 32 pixels becomes a logo page, and which files are
 * refused. A pixel goes to byte (y / 8) * 128 + x, bit y % 8, and a set bit means black. The
 * fixture writes each bitmap into a folder of its own and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>

#include "BmpFixture.h"
#include "LogoBitmap.h"

namespace orvane {
namespace {

using test::BmpFixture;

class LogoBitmapTest : public ::testing::Test {
protected:
    // Process ID and test name together keep the folder apart from those of other tests and other
    // runs. The name can be read here because the fixture object is created while its test is
    // current.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("orvane-logo-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Converts a written fixture into a page prefilled with 0x5A, so that a
    // refusal shows whether the page was left alone.
    bool Convert(const BmpFixture& fixture, LogoPage& page) {
        const auto path = dir / "logo.bmp";
        fixture.Write(path);
        page.fill(0x5A);
        return ConvertLogoBitmap(path, page.data());
    }
};

// Paired with checks of single bytes, this count shows that no other byte of the page received a
// pixel.
size_t NonZeroBytes(const LogoPage& page) {
    return size_t(std::count_if(page.begin(), page.end(), [](uint8_t b) { return b != 0; }));
}

TEST_F(LogoBitmapTest, TopLeftBlackPixelIsBitZeroOfByteZero) {
    // Both palette orders must give the same page, so black is decided by the palette's colour and
    // not by the index stored for the pixel.
    for (bool blackFirst : {true, false}) {
        BmpFixture fixture;
        fixture.paletteBlackFirst = blackFirst;
        fixture.black = [](int x, int y) { return x == 0 && y == 0; };
        LogoPage page;
        ASSERT_TRUE(Convert(fixture, page)) << "palette black first: " << blackFirst;
        EXPECT_EQ(page[0], 0x01);
        EXPECT_EQ(NonZeroBytes(page), 1u);
    }
}

TEST_F(LogoBitmapTest, ColumnBandFillsOneByte) {
    BmpFixture fixture;
    fixture.black = [](int x, int y) { return x == 5 && y >= 8 && y <= 15; };
    LogoPage page;
    ASSERT_TRUE(Convert(fixture, page));
    // Rows 8 to 15 are the second band, so column 5 is byte 133 and its eight black rows fill all
    // eight bits.
    EXPECT_EQ(page[128 + 5], 0xFF);
    EXPECT_EQ(NonZeroBytes(page), 1u);
}

TEST_F(LogoBitmapTest, BottomRightPixelAndRowsOfABand) {
    BmpFixture fixture;
    fixture.black = [](int x, int y) { return (x == 127 && y == 31) || (x == 64 && (y == 17 || y == 20)); };
    LogoPage page;
    ASSERT_TRUE(Convert(fixture, page));
    // Row 31 is bit 7 of band 3, in byte 511. Rows 17 and 20 are bits 1 and 4 of band 2, which
    // makes 0x02 + 0x10 = 0x12.
    EXPECT_EQ(page[3 * 128 + 127], 0x80);
    EXPECT_EQ(page[2 * 128 + 64], 0x12);
    EXPECT_EQ(NonZeroBytes(page), 2u);
}

TEST_F(LogoBitmapTest, RefusesOtherDepthsAndSizesLeavingThePage) {
    struct Case {
        const char* what;
        int width, height, bits;
    };
    const Case cases[] = {
        {"4 bits per pixel", 128, 32, 4},
        {"24 bits per pixel", 128, 32, 24},
        {"wider", 129, 32, 1},
        {"taller", 128, 33, 1},
        {"turned", 32, 128, 1},
    };
    // Width, height and depth must each match: the turned bitmap has the same 4096 pixels and is
    // still refused. The page keeps its 0x5A throughout, so the decision falls before the first
    // write.
    for (const Case& c : cases) {
        BmpFixture fixture;
        fixture.width = c.width;
        fixture.height = c.height;
        fixture.bitsPerPixel = c.bits;
        fixture.black = [](int x, int y) { return x == y; };
        LogoPage page;
        EXPECT_FALSE(Convert(fixture, page)) << c.what;
        EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0x5A; })) << c.what;
    }
}

TEST_F(LogoBitmapTest, RefusesMissingBrokenAndForeignFiles) {
    LogoPage page{};
    EXPECT_FALSE(ConvertLogoBitmap(dir / "missing.bmp", page.data()));

    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // its three bytes are on disk before the conversion reads it.
    std::ofstream(dir / "cut.bmp", std::ios::binary) << "BM\x10";
    EXPECT_FALSE(ConvertLogoBitmap(dir / "cut.bmp", page.data()));

    // Size and depth are what the converter accepts and the name ends in .bmp. The format is named
    // in the save call, so the content is PNG, and it is the content that gets the file refused.
    QImage png(128, 32, QImage::Format_Mono);
    png.fill(0);
    ASSERT_TRUE(png.save(QString::fromStdString((dir / "png.bmp").string()), "png"));
    EXPECT_FALSE(ConvertLogoBitmap(dir / "png.bmp", page.data()));
}

}  // namespace
}  // namespace orvane
