/*
 * Exercises the PNG loader on tiny files written to a scratch program folder. Each test writes a
 * picture, loads it by its relative name and compares the result with pixels worked out by hand or
 * by the same integer blend. The constructor flag picks the layout, four bytes per pixel for false
 * and two for true, and a background passed to the load turns on composition. Some tests also look
 * at the loader's own bitmap, which must survive a failed load.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "PngImage.h"
#include "SkinTestSupport.h"

namespace {

// The test framework builds a new fixture for each test, so each works with its own
// ScratchProgramFolder object.
class PngImageTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }

    // A one-row RGBA picture of the given pixels, as a PNG with alpha.
    void WriteRow(const QString& relative, std::initializer_list<QRgb> pixels) {
        // ARGB32 is not premultiplied, so a pixel with alpha 0 keeps its colour in the file. The
        // test that ignores alpha depends on this.
        QImage row(int(pixels.size()), 1, QImage::Format_ARGB32);
        int x = 0;
        for (QRgb p : pixels) row.setPixel(x++, 0, p);
        folder.WritePng("/Resource" + relative, row);
    }
    static QImage Background(int w, int h, QRgb colour) {
        QImage back(w, h, QImage::Format_RGB32);
        back.fill(colour);
        return back;
    }
    // The weights add up to 256 while alpha ends at 255, so alpha 0 gives the background exactly
    // but alpha 255 still lets in 1/256 of it: 254 over 40 becomes (254 * 255 + 40) >> 8 = 253.
    static int BlendOf(int image, int back, int alpha) { return (image * alpha + back * (256 - alpha)) >> 8; }

    ScratchProgramFolder folder;
};

TEST_F(PngImageTest, RefusesWhatIsNotAWholePng) {
    // The files below are written directly, and neither QFile nor QImage::save creates a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(folder.Path() + "/Resource"));
    // The format given here overrides the .png ending, so the content is a bitmap under a PNG
    // name.
    Background(4, 4, qRgb(1, 2, 3)).save(folder.Path() + "/Resource/bitmap.png", "BMP");
    QFile shortFile(folder.Path() + "/Resource/short.png");
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Five bytes, fewer than the eight of a PNG signature.
    shortFile.write("\x89PNG\r", 5);
    shortFile.close();
    QFile broken(folder.Path() + "/Resource/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The signature is whole and correct here, so the refusal has to come from reading the chunks
    // after it.
    broken.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    broken.close();

    PngImage png(false);
    for (const char* name : {"/bitmap.png", "/short.png", "/broken.png", "/missing.png"})
        EXPECT_TRUE(png.LoadSkin(nullptr, 0, 0, QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(PngImageTest, PlainPictureTakesTheFourByteLayout) {
    WriteRow("/rgba.png", {qRgba(200, 100, 50, 255), qRgba(10, 20, 30, 0)});
    PngImage png(false);
    const QImage image = png.LoadSkin(nullptr, 0, 0, "/rgba.png");
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(image.pixel(1, 0), qRgb(10, 20, 30)) << "alpha is ignored without a background";
    // In memory each pixel lies as blue, green, red and a filler byte of 0xFF, whatever its alpha
    // was in the file.
    const uint8_t expected[] = {50, 100, 200, 0xFF, 30, 20, 10, 0xFF};
    EXPECT_EQ(std::memcmp(png.m_hBitmap.constBits(), expected, sizeof expected), 0);
    // Equal addresses show that the returned image and the loader share one buffer. constBits is
    // needed, since bits would detach a shared image and copy it.
    EXPECT_EQ(png.m_hBitmap.constBits(), image.constBits()) << "the picture is held once";
}

TEST_F(PngImageTest, ComposesOverBackgroundWithWhiteKeyAndAlpha) {
    // In turn: the white key, a near miss by one step of red, a half-transparent colour, and white
    // with alpha 0. Over (40, 80, 120) the second gives (253, 254, 254) and the third (20, 140,
    // 110).
    WriteRow("/panel.png", {qRgba(255, 255, 255, 255), qRgba(254, 255, 255, 255), qRgba(0, 200, 100, 128),
                            qRgba(255, 255, 255, 0)});
    const QImage back = Background(10, 3, qRgb(40, 80, 120));
    PngImage png(false);
    const QImage image = png.LoadSkin(&back, 5, 2, "/panel.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(40, 80, 120)) << "pure white shows the background";
    EXPECT_EQ(image.pixel(1, 0), qRgb(BlendOf(254, 40, 255), BlendOf(255, 80, 255), BlendOf(255, 120, 255)));
    EXPECT_EQ(image.pixel(2, 0), qRgb(BlendOf(0, 40, 128), BlendOf(200, 80, 128), BlendOf(100, 120, 128)));
    EXPECT_EQ(image.pixel(3, 0), qRgb(40, 80, 120));
}

TEST_F(PngImageTest, RgbPictureOverBackgroundShowsOnlyTheBackground) {
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(9, 9, 9));
    folder.WritePng("/Resource/rgb.png", rgb);
    QImage back = Background(4, 4, qRgb(1, 2, 3));
    // The marked corner proves that the offset is applied: with the picture at (2, 2), its pixel
    // (1, 1) falls on background pixel (3, 3).
    back.setPixel(3, 3, qRgb(7, 8, 9));
    PngImage png(false);
    const QImage image = png.LoadSkin(&back, 2, 2, "/rgb.png");
    EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(1, 1), qRgb(7, 8, 9));
}

TEST_F(PngImageTest, PaletteWithTransparencyBlendsWithItsExpandedAlpha) {
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 64), qRgba(255, 0, 0, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    folder.WritePng("/Resource/palette.png", palette);
    QFile file(folder.Path() + "/Resource/palette.png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Without both chunks the file would reach the loader as another colour type, and the test
    // would no longer cover palette expansion.
    ASSERT_TRUE(bytes.contains("PLTE") && bytes.contains("tRNS"))
        << "the fixture must be a palette with tRNS";

    const QImage back = Background(2, 1, qRgb(100, 100, 100));
    PngImage png(false);
    const QImage image = png.LoadSkin(&back, 0, 0, "/palette.png");
    // Blue at alpha 64 over grey 100 gives red and green 100 * 192 >> 8 = 75, and blue (255 * 64 +
    // 100 * 192) >> 8 = 138.
    EXPECT_EQ(image.pixel(0, 0), qRgb(BlendOf(0, 100, 64), BlendOf(0, 100, 64), BlendOf(255, 100, 64)));
    EXPECT_EQ(image.pixel(1, 0), qRgb(BlendOf(255, 100, 255), BlendOf(0, 100, 255), BlendOf(0, 100, 255)));
}

TEST_F(PngImageTest, SixteenBitDisplayPacksRed5Green6Blue5) {
    WriteRow("/colours.png", {qRgba(255, 255, 255, 255), qRgba(200, 100, 50, 255), qRgba(0, 0, 0, 255)});
    PngImage png(true);
    const QImage image = png.LoadSkin(nullptr, 0, 0, "/colours.png");
    ASSERT_EQ(image.format(), QImage::Format_RGB16);
    const auto* words = reinterpret_cast<const uint16_t*>(image.constScanLine(0));
    EXPECT_EQ(words[0], 0xFFFF);
    // Each sample is scaled and cut off, not rounded: 200, 100 and 50 become 24, 24 and 6, which
    // pack to 0xC306. Rounding would make green 25.
    EXPECT_EQ(words[1], (200 * 31 / 255) << 11 | (100 * 63 / 255) << 5 | (50 * 31 / 255));
    EXPECT_EQ(words[2], 0);
    uint16_t first;
    std::memcpy(&first, png.m_hBitmap.constBits(), 2);
    EXPECT_EQ(first, 0xFFFF);
}

TEST_F(PngImageTest, SixteenBitCompositionBlendsReducedSamples) {
    // The white pixel has alpha 200 to show that the key wins over alpha: it is replaced by the
    // background, not blended with it.
    WriteRow("/panel.png", {qRgba(255, 255, 255, 200), qRgba(255, 0, 0, 128)});
    QImage back(2, 1, QImage::Format_RGB16);
    auto* line = reinterpret_cast<uint16_t*>(back.scanLine(0));
    line[0] = line[1] = PngImage::Pack(0, 255, 0);
    PngImage png(true);
    const QImage image = png.LoadSkin(&back, 0, 0, "/panel.png");
    const auto* words = reinterpret_cast<const uint16_t*>(image.constScanLine(0));
    EXPECT_EQ(words[0], PngImage::Pack(0, 255, 0)) << "white keeps the background word";
    // The blend works on 5 and 6 bit samples: red 31 * 128 >> 8 = 15 and green 63 * 128 >> 8 = 31,
    // giving the word 0x7BE0.
    const int r5 = BlendOf(31, 0, 128), g6 = BlendOf(0, 63, 128), b5 = 0;
    EXPECT_EQ(words[1], r5 << 11 | g6 << 5 | b5);
}

TEST_F(PngImageTest, SecondLoadLeavesTheFirstPictureIntact) {
    WriteRow("/a.png", {qRgba(10, 20, 30, 255)});
    WriteRow("/b.png", {qRgba(90, 80, 70, 255), qRgba(1, 1, 1, 255)});
    PngImage png(false);
    const QImage first = png.LoadSkin(nullptr, 0, 0, "/a.png");
    const QImage second = png.LoadSkin(nullptr, 0, 0, "/b.png");
    // The first image must keep its own pixels although the same loader has since taken in another
    // picture, of a different width.
    EXPECT_EQ(first.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(second.pixel(0, 0), qRgb(90, 80, 70));
    EXPECT_EQ(png.m_nWidth, 2);
}

// An RGB picture written with Adam7 interlacing, which Qt does not write.
void WriteInterlaced(const QString& path, const QImage& picture) {
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    // ASSERT_NE leaves by a plain return, so this helper has to return void. It ends only the
    // helper, not the calling test.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // RGB888 stores red, green and blue bytes in the order libpng expects for this colour type.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<png_bytep> rows;
    // The pointers lead into rgb, which must stay alive until the image is written. All rows are
    // handed over together because Adam7 goes over the picture in seven passes.
    for (int y = 0; y < rgb.height(); ++y) rows.push_back(const_cast<png_bytep>(rgb.constScanLine(y)));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the rest of the file, which the loader opens next.
    std::fclose(file);
}

// Rows arrive one at a time for a plain picture and all at once for an
// interlaced one; both give the same pixels, and a picture that breaks off
// half-way gives nothing and leaves the last good picture's pixels alone.
TEST_F(PngImageTest, InterlacedAndBrokenOffPictures) {
    // At 9 x 7 each of the seven interlace passes has at least one pixel. The largest samples are
    // 200, 180 and 140, so none overflows a byte.
    QImage picture(9, 7, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 25, y * 30, (x + y) * 10));
    folder.WritePng("/Resource/plain.png", picture);
    WriteInterlaced(folder.Path() + "/Resource/interlaced.png", picture);
    QFile whole(folder.Path() + "/Resource/plain.png");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(folder.Path() + "/Resource/cut.png");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The 40 bytes are the 12 of the closing IEND chunk and 28 before it, so the file starts well
    // and ends too early.
    cut.write(bytes.left(bytes.size() - 40));
    cut.close();

    PngImage png(false);
    EXPECT_EQ(png.LoadSkin(nullptr, 0, 0, "/plain.png"), picture);
    EXPECT_EQ(png.LoadSkin(nullptr, 0, 0, "/interlaced.png"), picture);
    // A real copy of the 252 bytes: a second QImage or a pointer could not be relied on to show a
    // change made in place.
    const std::vector<uint8_t> before(png.m_hBitmap.constBits(), png.m_hBitmap.constBits() + 9 * 7 * 4);
    EXPECT_TRUE(png.LoadSkin(nullptr, 0, 0, "/cut.png").isNull());
    EXPECT_EQ(std::vector<uint8_t>(png.m_hBitmap.constBits(), png.m_hBitmap.constBits() + before.size()),
              before);
    EXPECT_EQ(png.m_nWidth, 9);
}

TEST_F(PngImageTest, PictureMustLieInsideItsBackground) {
    WriteRow("/wide.png", {qRgba(1, 2, 3, 255), qRgba(1, 2, 3, 255), qRgba(1, 2, 3, 255)});
    const QImage back = Background(5, 2, qRgb(0, 0, 0));
    PngImage png(false);
    EXPECT_FALSE(png.LoadSkin(&back, 2, 1, "/wide.png").isNull()) << "touching the edges fits";
    // Three pixels from x 3 end at 6, past the width of 5, and one row from y 2 ends at 3, past
    // the height of 2. The other two start outside.
    for (QPoint at : {QPoint(3, 0), QPoint(0, 2), QPoint(-1, 0), QPoint(0, -1)})
        EXPECT_TRUE(png.LoadSkin(&back, at.x(), at.y(), "/wide.png").isNull()) << at.x() << "," << at.y();
}

TEST_F(PngImageTest, PathLongerThanItsBufferFails) {
    const int prefix = int((folder.Path() + "/Resource").size());
    // The slash and ".png" take five characters, so the full path comes to exactly 255. This needs
    // a scratch folder path short enough to leave room for the name.
    const QString fits = "/" + QString(255 - prefix - 5, 'n') + ".png";
    ASSERT_EQ(prefix + fits.size(), 255);
    WriteRow(fits, {qRgba(1, 2, 3, 255)});
    PngImage png(false);
    EXPECT_FALSE(png.LoadSkin(nullptr, 0, 0, fits).isNull()) << "255 characters and the terminator fit";
    const QString longer = "/n" + fits.mid(1);
    // The file really exists, so the null result comes from the length of 256 and not from a
    // missing picture.
    WriteRow(longer, {qRgba(1, 2, 3, 255)});
    EXPECT_TRUE(png.LoadSkin(nullptr, 0, 0, longer).isNull());
}

TEST_F(PngImageTest, DeviceFolderPictureLoadsWithoutBackground) {
    folder.WritePng("/Database/VID1209_PID0001/BMP/Main.png", Background(3, 2, qRgb(5, 6, 7)));
    PngImage png(false);
    const QImage image = png.LoadFile(folder.Path() + "/Database/VID1209_PID0001", "\\BMP\\Main.png");
    EXPECT_EQ(image.size(), QSize(3, 2)) << "backslash names are read as folder separators";
    EXPECT_EQ(png.m_hBackground, nullptr);
}

}  // namespace
