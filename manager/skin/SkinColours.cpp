/*
 * Converts skin colours and turns the colour key into window shapes or alpha. For a QImage,
 * KeyRows settles the pixel size and key value once, then the rows are walked from top to bottom:
 * OpaqueRegion collects runs of non-key pixels in a BandedRegion, KeyedToAlpha clears key pixels
 * in a copy. A packed picture is asked for its shape directly, with the same key and mask.
 */
#include "SkinColours.h"

#include <algorithm>
#include <cstring>

#include <QList>

#include "BandedRegion.h"
#include "PngImage.h"

// Red is the low byte, the reverse of QRgb: 0x0000FF gives pure red.
QColor ColourFromRef(uint32_t bbggrr) {
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

bool IsColourKey(const QImage& image, int x, int y, uint32_t key) {
    // Also keeps the row access below inside the picture; a null image has no valid position.
    if (!image.valid(x, y)) return false;
    const QColor k = ColourFromRef(key);
    if (image.format() == QImage::Format_RGB16) {
        const auto* line = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
        // Compares packed words because widening loses the key: 0x80 is stored as 16 in five bits
        // and would widen to 132.
        return line[x] == PngImage::Pack(k.red(), k.green(), k.blue());
    }
    return (image.pixel(x, y) & 0xFFFFFF) == (k.rgb() & 0xFFFFFF);
}

namespace {

// The colour key test of IsColourKey, worked out once per picture and applied a
// row at a time: reading every pixel through QImage::pixel costs more than the
// rest of building a dialog.
class KeyRows {
public:
    KeyRows(const QImage& image, uint32_t key) {
        const QColor k = ColourFromRef(key);
        m_b16Bit = image.format() == QImage::Format_RGB16;
        if (m_b16Bit) {
            m_image = image;
            m_key = PngImage::Pack(k.red(), k.green(), k.blue());
        } else {
            // pixel() answers in non-premultiplied ARGB whatever the format
            const bool direct =
                image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
            // Any other format becomes 4-byte pixels here, so rows can be read as QRgb.
            m_image = direct ? image : image.convertToFormat(QImage::Format_ARGB32);
            m_key = k.rgb() & 0xFFFFFF;
        }
    }

    const uchar* Line(int y) const { return m_image.constScanLine(y); }
    // Counts pixels only, leaving out the padding at the end of a scan line, whose bytes could
    // make equal rows compare as different.
    size_t RowBytes() const { return size_t(m_image.width()) * (m_b16Bit ? 2 : 4); }

    // Adds the runs of non-key pixels of one row to `shape`.
    void AddOpaqueRuns(const uchar* line, BandedRegion& shape) const {
        if (m_b16Bit)
            AddRuns(reinterpret_cast<const uint16_t*>(line), uint16_t(0xFFFF), uint16_t(m_key), shape);
        else
            AddRuns(reinterpret_cast<const QRgb*>(line), QRgb(0xFFFFFF), QRgb(m_key), shape);
    }

    bool IsKey(const uchar* line, int x) const {
        if (m_b16Bit) return reinterpret_cast<const uint16_t*>(line)[x] == m_key;
        return (reinterpret_cast<const QRgb*>(line)[x] & 0xFFFFFF) == m_key;
    }

private:
    template <typename Pixel>
    void AddRuns(const Pixel* line, Pixel colourBits, Pixel key, BandedRegion& shape) const {
        const int width = m_image.width();
        int x = 0;
        while (x < width) {
            while (x < width && (line[x] & colourBits) == key) ++x;
            const int start = x;
            while (x < width && (line[x] & colourBits) != key) ++x;
            // With K for key pixels, the row K A A K B gives runs (1, 2) and (4, 1). A row ending
            // in K finishes with a run of length 0 at x = width.
            shape.AddRun(start, x - start);
        }
    }

    QImage m_image;
    bool m_b16Bit = false;
    uint32_t m_key = 0;
};

}  // namespace

QRegion OpaqueRegion(const QImage& image, uint32_t key) {
    const KeyRows rows(image, key);
    BandedRegion shape;
    const uchar* above = nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = rows.Line(y);
        // a row with the very pixels of the row above needs no scan
        if (above != nullptr && std::memcmp(line, above, rows.RowBytes()) == 0) {
            shape.RepeatRow(y);
        } else {
            // Rows differing only in their alpha bytes also come here; the scan masks alpha, so
            // the shape is unaffected.
            shape.StartRow(y);
            rows.AddOpaqueRuns(line, shape);
        }
        above = line;
    }
    return shape.Finish();
}

QRegion OpaqueRegion(const PackedPicture& picture, uint32_t key) {
    if (!picture.IsPacked()) return OpaqueRegion(picture.ToImage(), key);
    const QColor k = ColourFromRef(key);
    if (picture.format() == QImage::Format_RGB16)
        return picture.ShapeWithout(PngImage::Pack(k.red(), k.green(), k.blue()), 0xFFFF);
    return picture.ShapeWithout(k.rgb() & 0xFFFFFF, 0xFFFFFF);
}

QImage KeyedToAlpha(const QImage& image, uint32_t key) {
    const KeyRows rows(image, key);
    // The key is tested on `rows`, not on this copy, where 16-bit samples are already widened.
    // scanLine() detaches the copy if it still shares pixels, so `image` stays unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* keyLine = rows.Line(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (rows.IsKey(keyLine, x)) line[x] = 0;
    }
    return out;
}
