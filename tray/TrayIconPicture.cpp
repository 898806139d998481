#include "TrayIconPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace orvane {

namespace {

struct Colours {
    QColor body;
    QColor outline;
    QColor number;
};

// The skin's cyan on a dark body reads on light and dark panels alike.
const Colours kConnected{QColor(0x1c, 0x22, 0x2c), QColor(0x00, 0xc8, 0xe8), QColor(0x00, 0xff, 0xff)};
// The largest size panels show at scale 1.
constexpr int kPanelSize = 24;

const Colours kGreyed{QColor(0x9c, 0x9c, 0x9c), QColor(0x70, 0x70, 0x70), QColor(0xe6, 0xe6, 0xe6)};

}  // namespace

QImage DrawTrayPicture(int pixels, int profile, bool mouseConnected) {
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const Colours& colours = mouseConnected ? kConnected : kGreyed;
    const double size = pixels;
    // whole pixels for the outline and the body's edges, so small sizes stay crisp
    const double pen = std::max(1.0, std::round(size / 16.0));
    const double left = std::round(size * 0.14) + pen / 2;
    const double right = size - std::round(size * 0.14) - pen / 2;
    const double top = pen / 2;
    const double bottom = size - pen / 2;
    const double radius = (right - left) * 0.45;

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)), radius, radius);
    painter.setPen(QPen(colours.outline, pen));
    painter.setBrush(colours.body);
    painter.drawPath(body);
    // the gap between the two buttons, down to the wheel
    const double middle = std::round(size / 2 - pen / 2) + pen / 2;
    painter.drawLine(QPointF(middle, top), QPointF(middle, std::round(size * 0.24)));

    if (profile > 0) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // a panel's digit gets all the room below the wheel; larger icons leave a margin
        font.setPixelSize(int(std::lround(size * (pixels <= kPanelSize ? 0.76 : 0.62))));
        // stems on whole pixels keep a digit of ten pixels sharp
        font.setHintingPreference(QFont::PreferFullHinting);
        const QString number = QString::number(profile);
        const QRect box = QFontMetrics(font).tightBoundingRect(number);
        // centred below the wheel, on whole pixels
        const int x = int(std::lround((size - box.width()) / 2.0)) - box.left();
        const int y = int(std::lround(size * 0.6 - box.height() / 2.0)) - box.top();
        painter.setFont(font);
        painter.setPen(colours.number);
        painter.drawText(x, y, number);
    }
    return picture;
}

QIcon DrawTrayIcon(int profile, bool mouseConnected) {
    QIcon icon;
    for (const int size : kTrayIconSizes)
        icon.addPixmap(QPixmap::fromImage(DrawTrayPicture(size, profile, mouseConnected)));
    return icon;
}

}  // namespace orvane
