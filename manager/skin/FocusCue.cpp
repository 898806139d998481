/*
 * Keeps one flag, set from the reason for each focus gain or by a key press, which Shows combines
 * with the control's live focus; Draw is static and leaves that test to its caller.
 */
#include "FocusCue.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "SkinColours.h"

void FocusCue::OnFocusIn(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    // Reactivating the window keeps the earlier answer; any other reason, such as a mouse click,
    // clears it.
    m_bKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                  reason == Qt::ShortcutFocusReason || (m_bKeyboard && reason == Qt::ActiveWindowFocusReason);
}

void FocusCue::OnKeyPress(QWidget& control) {
    if (m_bKeyboard) return;
    m_bKeyboard = true;
    control.update();
}

bool FocusCue::Shows(const QWidget& control) const { return m_bKeyboard && control.hasFocus(); }

void FocusCue::Draw(QPainter& painter, const QRect& area) {
    const QRect r = area.adjusted(0, 0, -1, -1);
    if (r.width() < 4 || r.height() < 4) return;
    // A third of the shorter side, held to 3..8: a 30x12 area leaves 29x11, so arms of 3.
    const int arm = std::clamp(std::min(r.width(), r.height()) / 3, 3, 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ColourFromRef(kAccent), 1));
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const int across = corner.x() == r.left() ? arm : -arm;
        const int down = corner.y() == r.top() ? arm : -arm;
        painter.drawLine(corner, corner + QPoint(across, 0));
        painter.drawLine(corner, corner + QPoint(0, down));
    }
    painter.restore();
}
