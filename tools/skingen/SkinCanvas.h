// Drawing helpers shared by every picture of the skin, and the two ways a picture
// is finished for the program: opaque with the colour key in its holes, or with
// alpha for panels that the program composes over the main window.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace skin {

// The palette: near-black gunmetal, silver text, cyan accents (written 0xFFFF00
// in the program's 0xBBGGRR notation).
inline const QColor kDeep(10, 12, 16);
inline const QColor kBody(22, 26, 33);
inline const QColor kRaised(34, 40, 50);
inline const QColor kEdge(58, 68, 82);
inline const QColor kSilver(192, 192, 192);
inline const QColor kAccent(0, 229, 255);
inline const QColor kAccentDim(0, 120, 140);

QImage NewCanvas(int width, int height);
QPainterPath RoundedBox(const QRectF& area, qreal radius);
QFont PictureFont(int pixelSize, bool bold = false);

// A square standing on its corner, the skin's emblem.
QPainterPath Diamond(QPointF centre, qreal radius);
// A rounded strip filled left to right from `left` to `right`, outlined in `edge`.
void HorizontalStrip(QPainter& painter, const QRectF& area, qreal radius, QColor left, QColor right, QColor edge);
// Fills with a vertical gradient from `top` to `bottom`.
void FillGradient(QPainter& painter, const QPainterPath& path, const QRectF& area, QColor top, QColor bottom);
// Thin cyan corner brackets inside `area`, the skin's signature.
void CornerBrackets(QPainter& painter, const QRectF& area, qreal arm, QColor colour);
// A faint diagonal hatch over `clip`.
void Hatch(QPainter& painter, const QPainterPath& clip, int step, QColor colour);
// A glow: the path stroked wide and faint, then narrower and brighter.
void Glow(QPainter& painter, const QPainterPath& path, QColor colour, int radius);

// Opaque picture: transparent pixels become the colour key 0x808080, partly
// transparent ones are laid over a dark matte, and no other pixel keeps the key.
QImage FinishOpaque(const QImage& canvas);
// Picture with alpha for composing: pure white (the composing key) is avoided.
QImage FinishWithAlpha(const QImage& canvas);

bool Save(const QImage& picture, const QString& path);

}  // namespace skin
