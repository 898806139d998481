#include <gtest/gtest.h>

#include <QPixmap>
#include <set>

#include "TestApplication.h"
#include "TrayIconPicture.h"

namespace orvane {

namespace {

class TrayIconPicture : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

// A panel of any size from 16 to 64 at scale 1 or 2 gets a picture drawn at
// its own size, never one scaled from another.
TEST_F(TrayIconPicture, EverySizeIsDrawnAtItsOwnSize) {
    const QIcon icon = DrawTrayIcon(3, true);
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        for (const qreal scale : {1.0, 2.0}) {
            const int pixels = int(size * scale);
            const QImage shown = icon.pixmap(QSize(size, size), scale).toImage();
            EXPECT_EQ(shown.size(), QSize(pixels, pixels)) << size << "@" << scale;
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                      DrawTrayPicture(pixels, 3, true).convertToFormat(QImage::Format_ARGB32))
                << size << "@" << scale;
        }
    }
}

// Each profile, the unknown profile and the greyed mouse look different at
// the smallest size, and the greyed one holds no colour.
TEST_F(TrayIconPicture, ProfilesAndTheGreyedMouseTellApartAtSixteenPixels) {
    std::set<QByteArray> seen;
    const auto bytes = [](const QImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    };
    for (int profile = 0; profile <= 5; ++profile) {
        seen.insert(bytes(DrawTrayPicture(16, profile, true)));
        seen.insert(bytes(DrawTrayPicture(16, profile, false)));
    }
    EXPECT_EQ(seen.size(), 12u);
    const QImage greyed = DrawTrayPicture(16, 4, false).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor pixel = greyed.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                EXPECT_EQ(pixel.saturation(), 0) << x << "," << y;
            }
        }
}

// The outline is drawn on whole pixels: the middle row of the small icons
// has its left edge in one opaque pixel, not smeared over two half ones.
TEST_F(TrayIconPicture, TheSmallestIconsEdgesAreWholePixels) {
    for (const int size : {16, 22, 32}) {
        const QImage picture = DrawTrayPicture(size, 1, true).convertToFormat(QImage::Format_ARGB32);
        const int row = size / 2;
        int firstSeen = 0;
        while (firstSeen < size && qAlpha(picture.pixel(firstSeen, row)) == 0) ++firstSeen;
        ASSERT_LT(firstSeen, size) << size;
        EXPECT_EQ(qAlpha(picture.pixel(firstSeen, row)), 255) << size;
    }
}

}  // namespace

}  // namespace orvane
