/*
 * Packs a picture into runs of equal pixels with an index of each row's first run, or keeps the
 * plain image when packing fails. Whether the plain image is null tells the reading methods which
 * form they have. ReadRow expands part of one row, and Copy and Draw build on it after cutting the
 * area to the picture, while ShapeWithout walks the runs directly.
 */
#include "PackedPicture.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "BandedRegion.h"

namespace {

constexpr int kStripRows = 16;

template <typename Pixel>
const Pixel* RowOf(const QImage& image, int y) {
    return reinterpret_cast<const Pixel*>(image.constScanLine(y));
}

// Appends each row's runs, and each row's first run to `rowStarts`. Stops,
// returning false, once there are more than `budget` runs.
template <typename Pixel, typename Run>
bool PackRows(const QImage& image, size_t budget, std::vector<Run>& runs, std::vector<uint32_t>& rowStarts) {
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const Pixel* row = RowOf<Pixel>(image, y);
        rowStarts.push_back(uint32_t(runs.size()));
        int x = 0;
        while (x < width) {
            const Pixel pixel = row[x];
            const int start = x;
            // Advances x to the first differing pixel or the row's end, so a run never crosses
            // into the next row.
            while (++x < width && row[x] == pixel) {
            }
            runs.push_back({uint32_t(pixel), uint32_t(x - start)});
        }
        // Checked once per row, so the list can exceed the budget by at most one row's runs before
        // packing stops.
        if (runs.size() > budget) return false;
    }
    return true;
}

// With runs of 3, 5 and 4 pixels, x = 4 and width = 6, the first run is skipped, then 4 pixels
// come from the second and 2 from the third. The range must lie inside the row, or the walk
// continues into the next row's runs.
template <typename Pixel, typename Run>
void UnpackRow(const Run* run, int x, int width, uchar* out) {
    // skip the runs that end at or before x
    int runEnd = int(run->length);
    while (runEnd <= x) runEnd += int((++run)->length);
    auto* pixels = reinterpret_cast<Pixel*>(out);
    int written = 0;
    while (written < width) {
        const int count = std::min(runEnd - x, width - written);
        std::fill_n(pixels + written, count, Pixel(run->pixel));
        written += count;
        x += count;
        // The next run is touched only if pixels are still owed, as the picture's last run has
        // none after it.
        if (written < width) runEnd += int((++run)->length);
    }
}

}  // namespace

// A null image leaves m_data null. The budget counts runs only, at 8 bytes each: a 100 by 10 RGB32
// picture takes 4000 bytes, so it may keep 250 runs.
PackedPicture::PackedPicture(const QImage& image) {
    if (image.isNull()) return;
    auto data = std::make_shared<Data>();
    data->size = image.size();
    data->format = image.format();
    // packed, the picture must take at most half its plain size
    const size_t budget = size_t(image.bytesPerLine()) * size_t(image.height()) / 2 / sizeof(Run);
    data->rowStarts.reserve(size_t(image.height()));
    bool packed = false;
    if (image.format() == QImage::Format_RGB32)
        packed = PackRows<uint32_t>(image, budget, data->runs, data->rowStarts);
    else if (image.format() == QImage::Format_RGB16)
        packed = PackRows<uint16_t>(image, budget, data->runs, data->rowStarts);
    if (packed) {
        data->runs.shrink_to_fit();
    } else {
        // Drops the runs gathered before packing stopped.
        data->runs = {};
        data->rowStarts = {};
        data->plain = image;
    }
    m_data = std::move(data);
}

// Checks neither the range nor m_data, so callers must hold a picture that is not null.
void PackedPicture::ReadRow(int y, int x, int width, uchar* out) const {
    if (width <= 0) return;
    if (!m_data->plain.isNull()) {
        const int bytes = m_data->plain.depth() / 8;
        std::memcpy(out, m_data->plain.constScanLine(y) + size_t(x) * size_t(bytes), size_t(width) * size_t(bytes));
    } else if (m_data->format == QImage::Format_RGB32) {
        UnpackRow<uint32_t>(&m_data->runs[m_data->rowStarts[size_t(y)]], x, width, out);
    } else {
        // RGB16 is the only other layout the constructor packs.
        UnpackRow<uint16_t>(&m_data->runs[m_data->rowStarts[size_t(y)]], x, width, out);
    }
}

QImage PackedPicture::Copy(const QRect& area) const {
    const QRect part = area & rect();
    if (isNull() || part.isEmpty()) return {};
    // The whole plain picture is returned as a shared QImage, without copying its pixels.
    if (!m_data->plain.isNull()) return part == rect() ? m_data->plain : m_data->plain.copy(part);
    QImage image(part.size(), m_data->format);
    for (int r = 0; r < part.height(); ++r) ReadRow(part.top() + r, part.left(), part.width(), image.scanLine(r));
    return image;
}

QRegion PackedPicture::ShapeWithout(uint32_t pixel, uint32_t colourBits) const {
    BandedRegion shape;
    if (!IsPacked()) return shape.Finish();
    const uint32_t key = pixel & colourBits;
    for (size_t y = 0; y < m_data->rowStarts.size(); ++y) {
        shape.StartRow(int(y));
        // The last row has no following row start, so its runs end with the vector.
        const size_t end = y + 1 < m_data->rowStarts.size() ? m_data->rowStarts[y + 1] : m_data->runs.size();
        int x = 0;
        int opaqueFrom = -1;
        for (size_t i = m_data->rowStarts[y]; i < end; ++i) {
            const bool opaque = (m_data->runs[i].pixel & colourBits) != key;
            // Neighbouring runs that differ from the key join into one span: lengths 2 (key), 3, 4
            // and 1 (key) give a single span at 2 of length 7.
            if (opaque && opaqueFrom < 0) opaqueFrom = x;
            if (!opaque && opaqueFrom >= 0) {
                shape.AddRun(opaqueFrom, x - opaqueFrom);
                opaqueFrom = -1;
            }
            x += int(m_data->runs[i].length);
        }
        // Closes a span that reaches the right edge.
        if (opaqueFrom >= 0) shape.AddRun(opaqueFrom, x - opaqueFrom);
    }
    return shape.Finish();
}

void PackedPicture::Draw(QPainter& painter, const QRect& area) const {
    const QRect part = area & rect();
    if (isNull() || part.isEmpty()) return;
    if (!m_data->plain.isNull()) {
        painter.drawImage(part.topLeft(), m_data->plain, part);
        return;
    }
    QImage strip(part.width(), std::min(kStripRows, part.height()), m_data->format);
    for (int top = part.top(); top <= part.bottom(); top += kStripRows) {
        // QRect's bottom is inclusive, hence the + 1: 40 rows are drawn as strips of 16, 16 and 8.
        const int rows = std::min(kStripRows, part.bottom() + 1 - top);
        for (int r = 0; r < rows; ++r) ReadRow(top + r, part.left(), part.width(), strip.scanLine(r));
        painter.drawImage(QPoint(part.left(), top), strip, QRect(0, 0, part.width(), rows));
    }
}
