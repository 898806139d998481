/*
 * Compares a packed picture with the plain QImage it was built from: taken out whole, cut to a
 * rectangle or drawn through a painter, it must give the same pixels whether or not it packed. One
 * table pairs each fixture with the packing result expected of it. The last test covers the pixels
 * that copies share and the null picture, which must leave a canvas untouched.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

#include "PackedPicture.h"
#include "SkinTestSupport.h"

namespace {

// Flat bands with a few lone pixels, like a skin: it packs.
QImage SkinLike(QImage::Format format) {
    QImage image(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x < 20 ? qRgb(10, 20, 30) : qRgb(200, y, 90));
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(63, 39, qRgb(1, 2, 3));
    // This pixel is also the whole of the 1 by 1 area cut and drawn below, so an error of one
    // column or row shows up there.
    image.setPixel(31, 17, qRgb(4, 5, 6));
    return image.convertToFormat(format);
}

// Every pixel its own colour, like a photograph: it does not pack.
QImage Noisy(QImage::Format format) {
    QImage image(48, 30, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image.convertToFormat(format);
}

struct Case {
    const char* name;
    QImage image;
    bool packs;
};

// The last case has the same colours as the first: only its ARGB32 layout keeps it from packing.
std::vector<Case> Cases() {
    return {{"skin, 4 bytes", SkinLike(QImage::Format_RGB32), true},
            {"skin, 2 bytes", SkinLike(QImage::Format_RGB16), true},
            {"photograph", Noisy(QImage::Format_RGB32), false},
            {"other layout", SkinLike(QImage::Format_ARGB32), false}};
}

TEST(PackedPictureTest, GivesBackEveryPixelWholeCutAndDrawn) {
    TestApp();
    // In the 64 x 40 skin the second area crosses the band edge at x 20, and the last is clipped
    // to 24 x 20.
    const QRect areas[] = {{0, 0, 64, 40}, {5, 3, 30, 11}, {21, 0, 1, 40}, {31, 17, 1, 1}, {40, 20, 100, 100}};
    for (const Case& c : Cases()) {
        const PackedPicture picture(c.image);
        EXPECT_EQ(picture.IsPacked(), c.packs) << c.name;
        EXPECT_EQ(picture.size(), c.image.size()) << c.name;
        EXPECT_EQ(picture.ToImage(), c.image) << c.name;
        for (const QRect& area : areas) {
            // Every area must overlap every picture, since QImage::copy with a null rectangle
            // returns the whole image.
            const QRect inside = area & c.image.rect();
            EXPECT_EQ(picture.Copy(area), c.image.copy(inside)) << c.name;

            // drawn in strips through a painter, the same pixels land at the same place
            QImage drawn(c.image.size(), QImage::Format_RGB32), expected = drawn;
            drawn.fill(Qt::black);
            expected.fill(Qt::black);
            {
                QPainter painter(&drawn);
                picture.Draw(painter, area);
                QPainter plain(&expected);
                plain.drawImage(inside.topLeft(), c.image, inside);
            }
            EXPECT_EQ(drawn, expected) << c.name << " area " << area.x() << "," << area.y();
        }
    }
}

TEST(PackedPictureTest, CopiesShareOnePictureAndANullPictureDrawsNothing) {
    TestApp();
    const PackedPicture picture(SkinLike(QImage::Format_RGB32));
    const PackedPicture copy = picture;
    EXPECT_TRUE(copy.SharesPixelsWith(picture));
    // Equal pixels are not enough: a picture built separately has its own store.
    EXPECT_FALSE(PackedPicture(SkinLike(QImage::Format_RGB32)).SharesPixelsWith(picture));

    const PackedPicture none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.Copy(QRect(0, 0, 5, 5)).isNull());
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    none.Draw(painter, canvas.rect());
    painter.end();
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 255, 255));
}

}  // namespace
