// A skin picture kept as runs of equal pixels, row by row. The skins are drawn
// in large flat areas, so the main window's picture packs to a tenth of its
// plain size; a picture that would not pack to half its size (a photograph)
// is kept plain. A picture never changes once made, and copies share it.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class PackedPicture {
public:
    PackedPicture() = default;
    // Packs an RGB32 or RGB16 picture; a picture in another layout is kept plain.
    explicit PackedPicture(const QImage& image);

    bool isNull() const { return m_data == nullptr; }
    QSize size() const { return m_data ? m_data->size : QSize(0, 0); }
    QRect rect() const { return QRect(QPoint(0, 0), size()); }
    QImage::Format format() const { return m_data ? m_data->format : QImage::Format_Invalid; }
    bool IsPacked() const { return m_data && m_data->plain.isNull(); }
    // Whether the two are copies of one picture.
    bool SharesPixelsWith(const PackedPicture& other) const { return m_data == other.m_data; }

    // Writes `width` pixels of row `y` from column `x`, which must lie inside
    // the picture, to `out` in the picture's layout.
    void ReadRow(int y, int x, int width, uchar* out) const;
    // The pixels of `area`, cut to the picture, as an image of their own.
    QImage Copy(const QRect& area) const;
    QImage ToImage() const { return Copy(rect()); }
    // The packed picture's pixels whose colour bits differ from `pixel`'s, as
    // a window shape.
    QRegion ShapeWithout(uint32_t pixel, uint32_t colourBits) const;
    // Draws `area`, cut to the picture, at its own place a strip of rows at a
    // time, so no plain copy of the picture is ever made.
    void Draw(QPainter& painter, const QRect& area) const;

private:
    struct Run {
        uint32_t pixel;
        uint32_t length;
    };
    struct Data {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        QImage plain;                    // set for a picture that does not pack
        std::vector<Run> runs;           // every row's runs, rows top-down
        std::vector<uint32_t> rowStarts; // first run of each row
    };

    std::shared_ptr<const Data> m_data;
};
