// The window shape and the see-through button pictures agree with the colour key
// test pixel for pixel, in every picture format a skin may arrive in.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "PngImage.h"
#include "SkinColours.h"
#include "SkinTestSupport.h"

namespace {

// Key pixels, near misses of one step per channel, and other colours, in a
// pattern that makes runs of every length at both row ends.
QImage Pattern(QImage::Format format) {
    const QRgb colours[] = {qRgb(0x80, 0x80, 0x80),       qRgb(0x80, 0x80, 0x81), qRgb(0x7F, 0x80, 0x80),
                            qRgb(0x80, 0x81, 0x80),       qRgb(0x00, 0x00, 0x00), qRgb(0xFF, 0xFF, 0xFF),
                            qRgba(0x80, 0x80, 0x80, 0x40)};
    QImage image(23, 7, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x * x + 3 * y) % 7 == 0 ? 0 : (x + y) % 7]);
    QImage converted = image.convertToFormat(format);
    // the 2-byte layout holds the key as the skin packs it, which Qt's rounding does not give
    if (format == QImage::Format_RGB16)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colours[0])
                    reinterpret_cast<uint16_t*>(converted.scanLine(y))[x] = PngImage::Pack(0x80, 0x80, 0x80);
    return converted;
}

TEST(SkinColoursTest, ShapeAndSeeThroughPicturesFollowTheKeyInEveryFormat) {
    TestApp();
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_RGBA8888}) {
        const QImage image = Pattern(format);
        const QRegion shape = OpaqueRegion(image);
        EXPECT_EQ(OpaqueRegion(PackedPicture(image)), shape) << "format " << format;
        const QImage seeThrough = KeyedToAlpha(image, kColourKey);
        int keys = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool key = IsColourKey(image, x, y);
                keys += key ? 1 : 0;
                EXPECT_EQ(shape.contains(QPoint(x, y)), !key)
                    << "format " << format << " at " << x << "," << y;
                EXPECT_EQ(qAlpha(seeThrough.pixel(x, y)) == 0, key || qAlpha(image.pixel(x, y)) == 0)
                    << "format " << format << " at " << x << "," << y;
            }
        }
        EXPECT_GT(keys, 0) << "format " << format;
        EXPECT_LT(keys, image.width() * image.height()) << "format " << format;
    }
}

// Rows that repeat the row above join its band: the shape is a region's own
// simplest form, a single rectangle for a picture without key pixels, which
// keeps painting through the window's mask on the rectangular fast path.
TEST(SkinColoursTest, RepeatedRowsJoinOneBand) {
    TestApp();
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(OpaqueRegion(image).rectCount(), 1);

    const QRect hole(5, 3, 5, 3);
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x) image.setPixel(x, y, kColourKey);
    const QRegion shape = OpaqueRegion(image);
    EXPECT_EQ(shape, QRegion(image.rect()) - QRegion(hole));
    EXPECT_EQ(shape.rectCount(), 4);
    const PackedPicture packed(image);
    ASSERT_TRUE(packed.IsPacked());
    EXPECT_EQ(OpaqueRegion(packed), shape);
    EXPECT_EQ(OpaqueRegion(packed).rectCount(), 4);
}

}  // namespace
