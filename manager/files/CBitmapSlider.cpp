/*
 * Draws one picture over another, cut off at a width derived from the position. The setters only
 * store state and request a repaint; FilledWidth turns that state into pixels at paint time, so
 * they may be called in any order.
 */
#include "CBitmapSlider.h"

#include <QPainter>
#include <algorithm>

#include "SkinColours.h"

namespace {

// The picture with its top-left pixel's colour made see-through.
QImage KeyedByCorner(const QImage& picture) {
    if (picture.isNull()) return picture;
    const QColor corner = QColor::fromRgb(picture.pixel(0, 0));
    // The key has red in the low byte: red 0xFF, green 0x80 and blue 0x10 give 0x1080FF.
    const uint32_t key =
        uint32_t(corner.red()) | uint32_t(corner.green()) << 8 | uint32_t(corner.blue()) << 16;
    return KeyedToAlpha(picture, key);
}

}  // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CBitmapSlider::SetBitmapChannel(const QImage& channel, const QImage& active, bool transparent) {
    m_channel = transparent ? KeyedByCorner(channel) : channel;
    m_active = transparent ? KeyedByCorner(active) : active;
    if (!m_channel.isNull()) resize(m_channel.size());
    update();
}

void CBitmapSlider::SetRange(int min, int max) {
    m_nMin = min;
    m_nMax = std::max(min, max);
    // Going through SetPos pulls the old position into the new range and repaints.
    SetPos(m_nPos);
}

void CBitmapSlider::SetPos(int pos) {
    m_nPos = std::clamp(pos, m_nMin, m_nMax);
    update();
}

void CBitmapSlider::SetMargin(int left, int right) {
    m_nMarginLeft = std::max(0, left);
    m_nMarginRight = std::max(0, right);
    update();
}

int CBitmapSlider::FilledWidth() const {
    if (m_nPos <= m_nMin) return 0;
    if (m_nPos >= m_nMax) return width();
    const int track = std::max(0, width() - m_nMarginLeft - m_nMarginRight);
    // With width 120, margins of 10 and range 0 to 100, position 50 gives 10 + 100 * 50 / 100 =
    // 60. The two end tests above also keep the divisor from being zero, since a range with equal
    // ends returns early; the 64-bit product avoids overflow.
    return m_nMarginLeft + int(qint64(track) * (m_nPos - m_nMin) / (m_nMax - m_nMin));
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_channel.isNull()) painter.drawImage(0, 0, m_channel);
    const int filled = FilledWidth();
    if (!m_active.isNull() && filled > 0) painter.drawImage(0, 0, m_active, 0, 0, filled, m_active.height());
}
