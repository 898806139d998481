/*
 * Supplies the canvas, the drawing helpers, the finishing passes and the PNG writer that the
 * picture code is built on. A picture starts as a transparent canvas from NewCanvas, is painted,
 * goes through FinishOpaque or FinishWithAlpha, and ends in Save. The finishing pass also settles
 * the file type: its result either has an alpha channel or not, and WritePng chooses RGBA or RGB
 * from that. Some helpers restore the painter's state and some leave their pen behind, so callers
 * set their own pen before drawing on.
 */
#include "SkinCanvas.h"

#include <png.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace skin {

namespace {
// The dark colour that soft, partly transparent edges are blended into by FinishOpaque.
const QColor kMatte(12, 14, 18);

// libpng reports errors by jumping back here; nothing with a destructor lives in
// this frame. Rows are stored unfiltered: the manager decodes every picture each
// time a dialog is built, and undoing even the cheap Sub and Up filters doubles
// the work of decoding these flat pictures, which compress only about a seventh
// smaller with them.
bool WriteRows(png_structp png, png_infop info, FILE* file, const QImage& rows, bool alpha) {
    // Must come before the other libpng calls here: an error in any of them lands on this line
    // again with a nonzero value and becomes `false`.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // Going through constScanLine skips the padding Qt puts after each row: 90 RGB pixels take 270
    // bytes but are stored in 272.
    for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    return true;
}

bool WritePng(const QImage& picture, const QString& path) {
    const bool alpha = picture.hasAlphaChannel();
    // Puts the channels in memory in the byte order libpng expects; the QRgb formats store each
    // pixel as one integer, whose byte order depends on the machine.
    const QImage rows = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Failing to create either structure skips the writing but still reaches the clean-up below,
    // so structures and file are released on each path.
    const bool written = info != nullptr && WriteRows(png, info, file, rows, alpha);
    png_destroy_write_struct(&png, &info);
    // The close comes first so that it happens even after a failed write. Its result counts too,
    // because buffered data may reach the disk only at this point.
    return std::fclose(file) == 0 && written;
}
}  // namespace

// A new QImage holds undefined pixels, so the fill is needed: whatever is not painted later must
// be transparent to become a hole.
QImage NewCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QPainterPath RoundedBox(const QRectF& area, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    return path;
}

// Sizes are in pixels, so text does not grow with the screen's resolution setting. The Arabic and
// CJK families are there for scripts the first two may lack.
QFont PictureFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPainterPath Diamond(QPointF centre, qreal radius) {
    QPainterPath path;
    path.moveTo(centre + QPointF(0, -radius));
    path.lineTo(centre + QPointF(radius, 0));
    path.lineTo(centre + QPointF(0, radius));
    path.lineTo(centre + QPointF(-radius, 0));
    path.closeSubpath();
    return path;
}

// Leaves its edge pen set on the painter and outlines with the current brush, so callers should
// have no brush set.
void HorizontalStrip(QPainter& painter, const QRectF& area, qreal radius, QColor left, QColor right,
                     QColor edge) {
    const QPainterPath strip = RoundedBox(area, radius);
    QLinearGradient fill(area.topLeft(), area.topRight());
    fill.setColorAt(0, left);
    fill.setColorAt(1, right);
    painter.fillPath(strip, fill);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(strip);
}

// `area` sets where the gradient starts and ends, separately from the shape that is filled. A
// clipped piece can thus keep the colours of the full rectangle. The painter's pen and brush are
// not touched.
void FillGradient(QPainter& painter, const QPainterPath& path, const QRectF& area, QColor top,
                  QColor bottom) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(path, gradient);
}

void CornerBrackets(QPainter& painter, const QRectF& area, qreal arm, QColor colour) {
    painter.save();
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap));
    // Moving in by 1 keeps the pen of width 2 inside `area`, and the square caps fill the corner
    // where two arms meet.
    const QRectF r = area.adjusted(1, 1, -1, -1);
    painter.drawLine(r.topLeft(), r.topLeft() + QPointF(arm, 0));
    painter.drawLine(r.topLeft(), r.topLeft() + QPointF(0, arm));
    painter.drawLine(r.topRight(), r.topRight() + QPointF(-arm, 0));
    painter.drawLine(r.topRight(), r.topRight() + QPointF(0, arm));
    painter.drawLine(r.bottomLeft(), r.bottomLeft() + QPointF(arm, 0));
    painter.drawLine(r.bottomLeft(), r.bottomLeft() + QPointF(0, -arm));
    painter.drawLine(r.bottomRight(), r.bottomRight() + QPointF(-arm, 0));
    painter.drawLine(r.bottomRight(), r.bottomRight() + QPointF(0, -arm));
    painter.restore();
}

// Replaces any clip the caller had until the restore at the end. `step` must be positive, or the
// loop would not finish.
void Hatch(QPainter& painter, const QPainterPath& clip, int step, QColor colour) {
    painter.save();
    painter.setClipPath(clip);
    painter.setPen(QPen(colour, 1));
    const QRectF box = clip.boundingRect();
    // Lines lean right by the height of the box, so they start that far to its left to cover the
    // upper left corner. A box 100 wide and 40 high with step 7 takes x from -40 to 93, which is
    // 20 lines.
    for (qreal x = box.left() - box.height(); x < box.right(); x += step)
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    painter.restore();
}

void Glow(QPainter& painter, const QPainterPath& path, QColor colour, int radius) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Narrower strokes are more opaque: radius 7 gives widths 7, 5 and 3 with alpha 35, 42 and 58.
    // A radius below 2 leaves just the sharp line.
    for (int w = radius; w >= 2; w -= 2) {
        QColor c = colour;
        c.setAlpha(std::min(255, 18 + 120 / w));
        painter.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.setPen(QPen(colour, 1.2));
    painter.drawPath(path);
    painter.restore();
}

QImage FinishOpaque(const QImage& canvas) {
    // Leaves the premultiplied format, because the blend below multiplies by alpha itself and
    // would otherwise darken edges twice.
    const QImage source = canvas.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Almost invisible pixels count as holes too, otherwise a faint fringe would turn into
            // solid matte around the shape.
            if (a < 8) {
                line[x] = qRgb(128, 128, 128);
                continue;
            }
            // Weighted average by alpha: colour 255 at alpha 128 over matte 12 gives 133, and
            // alpha 255 returns the colour unchanged.
            auto mix = [a](int c, int m) { return (c * a + m * (255 - a)) / 255; };
            QRgb p = qRgb(mix(qRed(in[x]), kMatte.red()), mix(qGreen(in[x]), kMatte.green()),
                          mix(qBlue(in[x]), kMatte.blue()));
            // A painted pixel that happens to hit the key moves one step to 129, so it is not
            // taken for a hole. The mask ignores the alpha byte that qRgb sets.
            if ((p & 0xFFFFFF) == 0x808080) p = qRgb(129, 129, 129);
            line[x] = p;
        }
    }
    return out;
}

QImage FinishWithAlpha(const QImage& canvas) {
    QImage out = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Only the colour is lowered by one step; the pixel's alpha stays as it was.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = qRgba(254, 254, 254, qAlpha(line[x]));
    }
    return out;
}

bool Save(const QImage& picture, const QString& path) {
    // Creates missing parent folders. If that fails, opening the file fails as well, and the error
    // is reported below.
    QDir().mkpath(QFileInfo(path).path());
    if (!WritePng(picture, path)) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace skin
