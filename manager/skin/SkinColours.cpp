#include "SkinColours.h"

#include <QList>

#include "PngImage.h"

QColor ColourFromRef(uint32_t bbggrr) {
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

bool IsColourKey(const QImage& image, int x, int y, uint32_t key) {
    if (!image.valid(x, y)) return false;
    const QColor k = ColourFromRef(key);
    if (image.format() == QImage::Format_RGB16) {
        const auto* line = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
        return line[x] == PngImage::Pack(k.red(), k.green(), k.blue());
    }
    return (image.pixel(x, y) & 0xFFFFFF) == (k.rgb() & 0xFFFFFF);
}

QRegion OpaqueRegion(const QImage& image, uint32_t key) {
    // one rectangle per run of non-key pixels, rows top-down and runs left to
    // right: the banded order a region expects
    QList<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && IsColourKey(image, x, y, key)) ++x;
            const int start = x;
            while (x < image.width() && !IsColourKey(image, x, y, key)) ++x;
            if (x > start) runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

QImage KeyedToAlpha(const QImage& image, uint32_t key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (IsColourKey(image, x, y, key)) line[x] = 0;
    }
    return out;
}
