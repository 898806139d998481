#include "PackedPicture.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kStripRows = 16;

template <typename Pixel>
const Pixel* RowOf(const QImage& image, int y) {
    return reinterpret_cast<const Pixel*>(image.constScanLine(y));
}

template <typename Pixel>
size_t CountRuns(const QImage& image) {
    size_t runs = 0;
    for (int y = 0; y < image.height(); ++y) {
        const Pixel* row = RowOf<Pixel>(image, y);
        runs += 1;
        for (int x = 1; x < image.width(); ++x) runs += row[x] != row[x - 1] ? 1 : 0;
    }
    return runs;
}

// Appends each row's runs; `rowStarts` gets the index of each row's first run.
template <typename Pixel, typename Run>
void PackRows(const QImage& image, std::vector<Run>& runs, std::vector<uint32_t>& rowStarts) {
    for (int y = 0; y < image.height(); ++y) {
        const Pixel* row = RowOf<Pixel>(image, y);
        rowStarts.push_back(uint32_t(runs.size()));
        int x = 0;
        while (x < image.width()) {
            const int start = x;
            while (x < image.width() && row[x] == row[start]) ++x;
            runs.push_back({uint32_t(row[start]), uint32_t(x - start)});
        }
    }
}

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
        if (written < width) runEnd += int((++run)->length);
    }
}

}  // namespace

PackedPicture::PackedPicture(const QImage& image) {
    if (image.isNull()) return;
    auto data = std::make_shared<Data>();
    data->size = image.size();
    data->format = image.format();
    const size_t plainBytes = size_t(image.bytesPerLine()) * size_t(image.height());
    const bool wide = image.format() == QImage::Format_RGB32;
    const bool packed16 = image.format() == QImage::Format_RGB16;
    const size_t runs = wide ? CountRuns<uint32_t>(image) : packed16 ? CountRuns<uint16_t>(image) : 0;
    if ((wide || packed16) && runs * sizeof(Run) <= plainBytes / 2) {
        data->runs.reserve(runs);
        data->rowStarts.reserve(size_t(image.height()));
        if (wide)
            PackRows<uint32_t>(image, data->runs, data->rowStarts);
        else
            PackRows<uint16_t>(image, data->runs, data->rowStarts);
    } else {
        data->plain = image;
    }
    m_data = std::move(data);
}

void PackedPicture::ReadRow(int y, int x, int width, uchar* out) const {
    if (width <= 0) return;
    if (!m_data->plain.isNull()) {
        const int bytes = m_data->plain.depth() / 8;
        std::memcpy(out, m_data->plain.constScanLine(y) + size_t(x) * size_t(bytes), size_t(width) * size_t(bytes));
    } else if (m_data->format == QImage::Format_RGB32) {
        UnpackRow<uint32_t>(&m_data->runs[m_data->rowStarts[size_t(y)]], x, width, out);
    } else {
        UnpackRow<uint16_t>(&m_data->runs[m_data->rowStarts[size_t(y)]], x, width, out);
    }
}

QImage PackedPicture::Copy(const QRect& area) const {
    const QRect part = area & rect();
    if (part.isEmpty()) return {};
    if (!m_data->plain.isNull()) return m_data->plain.copy(part);
    QImage image(part.size(), m_data->format);
    for (int r = 0; r < part.height(); ++r) ReadRow(part.top() + r, part.left(), part.width(), image.scanLine(r));
    return image;
}

void PackedPicture::Draw(QPainter& painter, const QRect& area) const {
    const QRect part = area & rect();
    if (part.isEmpty()) return;
    if (!m_data->plain.isNull()) {
        painter.drawImage(part.topLeft(), m_data->plain, part);
        return;
    }
    QImage strip(part.width(), std::min(kStripRows, part.height()), m_data->format);
    for (int top = part.top(); top <= part.bottom(); top += kStripRows) {
        const int rows = std::min(kStripRows, part.bottom() + 1 - top);
        for (int r = 0; r < rows; ++r) ReadRow(top + r, part.left(), part.width(), strip.scanLine(r));
        painter.drawImage(QPoint(part.left(), top), strip, QRect(0, 0, part.width(), rows));
    }
}
