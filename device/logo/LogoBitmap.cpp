#include "LogoBitmap.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>

namespace orvane {

bool ConvertLogoBitmap(const std::filesystem::path& path, uint8_t* page) {
    // Only the bitmap format counts, whatever the file's contents look like, so a
    // picture in another format under a .bmp name is refused like any bad file.
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    if (reader.size() != QSize(kLogoWidth, kLogoHeight)) return false;
    const QImage picture = reader.read();
    // The reader keeps one bit per pixel only for pictures stored that way.
    if (picture.isNull() || picture.size() != QSize(kLogoWidth, kLogoHeight) || picture.depth() != 1)
        return false;

    LogoPixels black{};
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x)
            black[size_t(y * kLogoWidth + x)] = qGray(picture.pixel(x, y)) < 128;
    }
    const LogoPage laidOut = LayOutLogoPage(black);
    std::copy(laidOut.begin(), laidOut.end(), page);
    return true;
}

}  // namespace orvane
