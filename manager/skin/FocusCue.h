// Whether a skinned control shows that it has the keyboard focus, and the mark it
// draws. As on the desktop the skin comes from, the mark shows once the keyboard
// is in use: focus that came by Tab, Shift+Tab or a key pressed in the control,
// not focus a mouse click gave, so pointer users see the window unchanged.
#pragma once

#include <QRect>

class QFocusEvent;
class QPainter;
class QWidget;

class FocusCue {
public:
    void OnFocusIn(const QFocusEvent& event);
    // A key pressed in `control`: the mark shows from now on.
    void OnKeyPress(QWidget& control);
    bool Shows(const QWidget& control) const;

    // Corner brackets just inside `area` in the skin's accent colour, as the
    // skin marks its panels' corners.
    static void Draw(QPainter& painter, const QRect& area);

private:
    bool m_bKeyboard = false;
};
