/*
 * Draws a mouse from above on a dark card and writes one picture with no button lit and one for
 * each button lit. All geometry comes from MouseShape as fractions of its length and half width,
 * so body, buttons and wheel keep their proportions when the model's size changes. ButtonParts
 * turns the shape into an ordered list, and the index in that list ties together the lit part, the
 * badge number and the file name. Picture stacks card, mouse and callout in that order on one
 * canvas before FinishOpaque flattens it.
 */
#include "MousePictures.h"

#include <QList>

#include "SkinCanvas.h"

namespace skin {

namespace {

constexpr int kWidth = 280, kHeight = 240;

// The shape of one mouse, derived from its centre line, length and half width.
struct MouseShape {
    qreal cx, top, bottom, hw;
    qreal H() const { return bottom - top; }
    // Turns a fraction of the length into a y coordinate: with top 16 and length 206, Y(0.5) is
    // 119.
    qreal Y(qreal f) const { return top + H() * f; }

    // Runs clockwise from the top centre: two curves down the right flank, one across the rear,
    // two up the left. The left side repeats the right side's offsets with the sign reversed, so a
    // change to one flank needs the same change in the other.
    QPainterPath Body() const {
        QPainterPath path;
        path.moveTo(cx, top);
        path.cubicTo(cx + hw * 0.9, top, cx + hw, Y(0.22), cx + hw * 0.94, Y(0.45));
        path.cubicTo(cx + hw * 0.88, Y(0.62), cx + hw * 1.05, Y(0.8), cx + hw * 0.78, Y(0.94));
        path.cubicTo(cx + hw * 0.45, bottom + 2, cx - hw * 0.45, bottom + 2, cx - hw * 0.78, Y(0.94));
        path.cubicTo(cx - hw * 1.05, Y(0.8), cx - hw * 0.88, Y(0.62), cx - hw * 0.94, Y(0.45));
        path.cubicTo(cx - hw, Y(0.22), cx - hw * 0.9, top, cx, top);
        path.closeSubpath();
        return path;
    }
    // Cuts the button out of the body with a rectangle that reaches 10 units past the outline, so
    // the outer edge is the body's own curve. The rectangles stop 9 units from the centre line,
    // leaving a channel 18 wide for the wheel and the DPI buttons.
    QPainterPath MainButton(bool left) const {
        QPainterPath area;
        const qreal split = Y(0.41);
        if (left)
            area.addRect(QRectF(cx - hw - 10, top - 10, hw + 10 - 9, split - top + 10));
        else
            area.addRect(QRectF(cx + 9, top - 10, hw + 10, split - top + 10));
        return Body().intersected(area);
    }
    QRectF Wheel() const { return QRectF(cx - 6.5, Y(0.1), 13, H() * 0.17); }
    // The arrow's base stands 4 units off the wheel and its tip 7 further out, so it lies over the
    // main button. It shows because it comes later in the part list.
    QPainterPath Tilt(bool left) const {
        const QRectF w = Wheel();
        const qreal x = left ? w.left() - 4 : w.right() + 4, dir = left ? -1 : 1, y = w.center().y();
        QPainterPath path;
        path.moveTo(x, y - 7);
        path.lineTo(x + dir * 7, y);
        path.lineTo(x, y + 7);
        path.closeSubpath();
        return path;
    }
    QRectF Dpi(bool up) const { return QRectF(cx - 6, Y(up ? 0.3 : 0.355), 12, H() * 0.045); }
    // `slot` indexes a table of three, so it must be 0 to 2. Slot 0 starts at 0.27 of the length,
    // beside the main button, and is a little shorter than the other two.
    QRectF Side(int slot) const {  // 0 front-most ... 2 rear-most
        const qreal fractions[] = {0.27, 0.45, 0.56};
        return QRectF(cx - hw * 0.95 - 3, Y(fractions[slot]), 11, H() * (slot == 0 ? 0.08 : 0.1));
    }
};

// The pressable parts of a mouse, in the order of its button numbers.
QList<QPainterPath> ButtonParts(const MouseShape& m, int buttons) {
    auto rounded = [](const QRectF& r) { return RoundedBox(r, std::min(r.width(), r.height()) / 2.2); };
    QList<QPainterPath> parts = {m.MainButton(true), m.MainButton(false), rounded(m.Wheel()),
                                 rounded(m.Side(2)),  rounded(m.Side(1)),  rounded(m.Dpi(true)),
                                 rounded(m.Dpi(false))};
    if (buttons > 7) parts += {rounded(m.Side(0)), m.Tilt(true), m.Tilt(false)};
    return parts;
}

void DrawCard(QPainter& p) {
    const QRectF all(0, 0, kWidth, kHeight);
    // The half-unit inset centres a pen of width 1 on whole pixels, which keeps the card's edge
    // sharp.
    const QPainterPath card = RoundedBox(all.adjusted(0.5, 0.5, -0.5, -0.5), 10);
    QRadialGradient glow(all.center(), kWidth * 0.7);
    glow.setColorAt(0, QColor(22, 34, 42));
    glow.setColorAt(1, QColor(9, 11, 14));
    p.fillPath(card, glow);
    p.save();
    p.setClipPath(card);
    p.setPen(QPen(QColor(0, 229, 255, 14), 1));
    // Starting at 10 with a step of 20 puts the last line at 270 of 280, so the grid has the same
    // margin on both sides.
    for (int x = 10; x < kWidth; x += 20) p.drawLine(x, 0, x, kHeight);
    for (int y = 10; y < kHeight; y += 20) p.drawLine(0, y, kWidth, y);
    p.restore();
    p.setPen(QPen(QColor(44, 52, 63), 1));
    p.drawPath(card);
    CornerBrackets(p, all.adjusted(4, 4, -4, -4), 12, kAccentDim);
}

void DrawMouse(QPainter& p, const MouseShape& m, int buttons, int lit) {
    const QPainterPath body = m.Body();
    // The copies sit 9 down to 4 units lower than the body. Their faint blacks add up where they
    // overlap, so the shadow is darkest next to the body and fades outwards.
    for (int i = 6; i >= 1; --i) {  // soft shadow under the mouse
        p.fillPath(body.translated(0, 3 + i), QColor(0, 0, 0, 22));
    }
    QLinearGradient shell(m.cx - m.hw, 0, m.cx + m.hw, 0);
    shell.setColorAt(0, QColor(20, 24, 30));
    shell.setColorAt(0.45, QColor(46, 54, 66));
    shell.setColorAt(1, QColor(16, 19, 24));
    p.fillPath(body, shell);
    // Limits the hatch to the palm, from 0.62 of the length down. The rectangle runs past the
    // rear, and the intersection trims it to the body.
    Hatch(p, body.intersected([&] {
        QPainterPath palm;
        palm.addRect(QRectF(m.cx - m.hw, m.Y(0.62), 2 * m.hw, m.H()));
        return palm;
    }()), 4, QColor(255, 255, 255, 10));

    // palm light strip and emblem
    QPainterPath strip;
    strip.moveTo(m.cx - m.hw * 0.55, m.Y(0.86));
    strip.quadTo(m.cx, m.Y(0.95), m.cx + m.hw * 0.55, m.Y(0.86));
    Glow(p, strip, kAccent, 7);
    Glow(p, Diamond(QPointF(m.cx, m.Y(0.7)), 8), kAccent, 5);

    const QList<QPainterPath> parts = ButtonParts(m, buttons);
    for (int i = 0; i < parts.size(); ++i) {
        const QPainterPath& part = parts[i];
        const QRectF box = part.boundingRect();
        // A `lit` of -1 matches no index, which leaves all parts in their plain look for the main
        // picture.
        if (i == lit) {
            FillGradient(p, part, box, QColor(40, 240, 255), QColor(0, 120, 150));
            Glow(p, part, kAccent, 9);
        } else {
            FillGradient(p, part, box, QColor(54, 63, 77), QColor(26, 31, 38));
            p.setPen(QPen(QColor(8, 10, 13), 1.2));
            p.drawPath(part);
            p.save();
            p.setClipPath(part);  // the sheen follows the part's own outline
            p.setPen(QPen(QColor(255, 255, 255, 28), 1));
            p.drawLine(box.topLeft() + QPointF(3, 1.5), box.topRight() + QPointF(-3, 1.5));
            p.restore();
        }
    }
    // wheel ridges
    const QRectF wheel = m.Wheel();
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    for (qreal y = wheel.top() + 4; y < wheel.bottom() - 2; y += 4)
        p.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));
    p.setPen(QPen(QColor(80, 92, 108), 1));
    p.drawPath(body);
}

// A numbered badge at the card's edge with a leader line to the lit button.
void DrawCallout(QPainter& p, const QPainterPath& part, int number, bool onLeft) {
    const QPointF from = part.boundingRect().center();
    // The badge follows the height of its button but is held between 30 and 210, so its circle of
    // radius 13 stays on the card.
    const QPointF badge(onLeft ? 30 : kWidth - 30, std::clamp(from.y(), 30.0, kHeight - 30.0));
    const QPointF elbow(onLeft ? badge.x() + 26 : badge.x() - 26, badge.y());
    QPainterPath leader;
    leader.moveTo(from);
    leader.lineTo(elbow);
    leader.lineTo(badge);
    p.setPen(QPen(kAccent, 1.2));
    // The leader is drawn while no brush is set; with one, drawPath would also fill the area the
    // bent line encloses. The badge disc painted afterwards hides the end of the leader.
    p.drawPath(leader);
    p.setBrush(kAccent);
    p.drawEllipse(from, 2.5, 2.5);
    p.setBrush(QColor(6, 24, 30));
    p.setPen(QPen(kAccent, 1.5));
    p.drawEllipse(badge, 13, 13);
    p.setBrush(Qt::NoBrush);
    p.setFont(PictureFont(13, true));
    p.setPen(QColor(220, 252, 255));
    p.drawText(QRectF(badge.x() - 13, badge.y() - 13, 26, 26), Qt::AlignCenter, QString::number(number));
}

QImage Picture(const MouseShape& m, int buttons, int lit) {
    QImage canvas = NewCanvas(kWidth, kHeight);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawCard(p);
    DrawMouse(p, m, buttons, lit);
    // `lit` is an index into the part list and must stay below its length. The badge goes to the
    // side of the centre line where the button lies.
    if (lit >= 0) {
        const QPainterPath part = ButtonParts(m, buttons)[lit];
        DrawCallout(p, part, lit + 1, part.boundingRect().center().x() < m.cx);
    }
    return FinishOpaque(canvas);
}

}  // namespace

bool WriteMousePictures(const QString& deviceFolder, int buttons) {
    const MouseShape shape = buttons > 7 ? MouseShape{140, 16, 222, 62} : MouseShape{140, 36, 204, 52};
    bool ok = Save(Picture(shape, buttons, -1), deviceFolder + "/BMP/Main.png");
    // `buttons` may not exceed the 7 or 10 parts that ButtonParts returns. Save stands before `&&
    // ok`, so one failed picture does not keep the rest from being written; index 0 becomes
    // Button01.png.
    for (int i = 0; i < buttons; ++i)
        ok = Save(Picture(shape, buttons, i), deviceFolder + QString::asprintf("/BMP/Button%02d.png", i + 1)) && ok;
    return ok;
}

}  // namespace skin
