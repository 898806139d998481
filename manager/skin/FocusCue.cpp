#include "FocusCue.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

void FocusCue::OnFocusIn(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    m_bKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                  reason == Qt::ShortcutFocusReason || (m_bKeyboard && reason == Qt::ActiveWindowFocusReason);
}

void FocusCue::OnKeyPress(QWidget& control) {
    if (m_bKeyboard) return;
    m_bKeyboard = true;
    control.update();
}

bool FocusCue::Shows(const QWidget& control) const { return m_bKeyboard && control.hasFocus(); }

void FocusCue::Draw(QPainter& painter, const QRect& area, const QColor& colour) {
    const QRect r = area.adjusted(0, 0, -1, -1);
    if (r.width() < 4 || r.height() < 4) return;
    painter.save();
    painter.setPen(QPen(colour, 1));
    painter.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    painter.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
    painter.restore();
}
