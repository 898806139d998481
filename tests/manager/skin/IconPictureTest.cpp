#include <gtest/gtest.h>

#include <QImage>

#include "IconPicture.h"
#include "SkinTestSupport.h"

namespace {

// The icon keeps its transparency and colours; what is not a PNG, or is far too
// large for an icon, gives nothing.
TEST(IconPictureTest, KeepsTransparencyAndRefusesWhatIsNoIcon) {
    TestApp();
    ScratchProgramFolder folder;
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 255));
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(250, 5, 60, 128));
    folder.WritePng("/icon.png", picture);
    folder.WritePng("/huge.png", QImage(1025, 1, QImage::Format_RGB32));
    picture.save(folder.Path() + "/icon.bmp", "BMP");

    const QImage icon = LoadIconPicture(folder.Path() + "/icon.png");
    ASSERT_EQ(icon.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(icon.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    for (const char* name : {"/huge.png", "/icon.bmp", "/missing.png"})
        EXPECT_TRUE(LoadIconPicture(folder.Path() + name).isNull()) << name;
}

}  // namespace
