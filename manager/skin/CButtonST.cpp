/*
 * Draws the skin's buttons and captions from two keyed pictures, six colours and a text, and
 * reports their role to screen readers. The setters store a value and request a repaint; enter and
 * leave events do the same for the pointer flag. paintEvent then derives picture, colours and
 * focus mark from the current state, so no drawn state needs keeping in step. Whether a button
 * counts as a command or a label follows from its signal connections.
 */
#include "CButtonST.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>

#include "SkinAccessibility.h"
#include "SkinColours.h"

namespace {
// Byte order is blue, green, red, as in SetColor: red 0x16, green 0x1A, blue 0x20.
constexpr uint32_t kFaceColour = 0x201A16;  // button face when transparency is off
constexpr int kTextMargin = 2;
}  // namespace

CButtonST::CButtonST(QWidget* parent, bool checkBox) : QAbstractButton(parent) {
    // The order must match ColourIndex: background and text for pointer over, resting, then focus.
    m_colours = {kFaceColour, kHoverText, kFaceColour, kRestingText, kFaceColour, kRestingText};
    setCheckable(checkBox);
    // a caption never takes the keyboard focus, or Enter would press it and
    // nothing would happen; buttons that act get focus with their command
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    InstallSkinAccessibility();
}

void CButtonST::SetBitmaps(const QImage& hover, uint32_t hoverKey, const QImage& resting, uint32_t restingKey) {
    // The key colour becomes transparency once here, so painting needs no colour comparison. A
    // null picture stays null, which HasBitmaps and SizeToContent rely on.
    m_hover = hover.isNull() ? QImage() : KeyedToAlpha(hover, hoverKey);
    m_resting = resting.isNull() ? QImage() : KeyedToAlpha(resting, restingKey);
    update();
}

void CButtonST::SetAlign(int align) {
    m_nAlign = align;
    update();
}

void CButtonST::SetColor(int index, uint32_t bbggrr) {
    if (index < 0 || index >= int(m_colours.size())) return;
    m_colours[size_t(index)] = bbggrr;
    update();
}

uint32_t CButtonST::GetColor(int index) const {
    return index >= 0 && index < int(m_colours.size()) ? m_colours[size_t(index)] : 0;
}

void CButtonST::DrawBorder(bool enable) {
    m_bDrawBorder = enable;
    update();
}

void CButtonST::DrawTransparent(bool enable) {
    m_bTransparent = enable;
    update();
}

void CButtonST::SetTextAlign(int align) {
    m_nTextAlign = align;
    update();
}

void CButtonST::SizeToContent() {
    // The hover picture sets the size; the resting one counts only when there is no hover picture.
    const QImage& picture = m_hover.isNull() ? m_resting : m_hover;
    if (!picture.isNull()) resize(picture.size());
}

void CButtonST::SetCheck(bool checked) { setChecked(checked); }

bool CButtonST::GetCheck() const { return isChecked(); }

bool CButtonST::HasBitmaps() const { return !m_hover.isNull() || !m_resting.isNull(); }

// Any connection to one of these three signals makes the button act. The answer changes as soon as
// a command is connected or disconnected, so callers should not store it.
bool CButtonST::Acts() const {
    static const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
    static const QMetaMethod toggled = QMetaMethod::fromSignal(&QAbstractButton::toggled);
    static const QMetaMethod pressed = QMetaMethod::fromSignal(&QAbstractButton::pressed);
    return isSignalConnected(clicked) || isSignalConnected(toggled) || isSignalConnected(pressed);
}

QAccessible::Role CButtonST::AccessibleRole() const {
    if (m_accessibleRole) return *m_accessibleRole;
    if (!Acts()) return QAccessible::StaticText;
    return isCheckable() ? QAccessible::CheckBox : QAccessible::PushButton;
}

bool CButtonST::ShowsFirstPicture() const {
    // A checkable button shows its check state alone; hovering or pressing does not swap its
    // picture.
    if (isCheckable()) return isChecked();
    return m_bPointerOver || isDown();
}

uint32_t CButtonST::CurrentTextColour() const {
    // The order is the priority: disabled beats pointer, press and check, which beat focus, which
    // beats resting.
    if (!isEnabled()) return kDisabledText;
    // a checked check box keeps its highlight, as the chosen profile tab does
    if (m_bPointerOver || isDown() || (isCheckable() && isChecked())) return m_colours[kFgIn];
    if (hasFocus()) return m_colours[kFgFocus];
    return m_colours[kFgOut];
}

int CButtonST::TextFlags() const {
    int horizontal = Qt::AlignHCenter;
    if (m_nTextAlign == kTextLeft) horizontal = Qt::AlignLeft;
    if (m_nTextAlign == kTextRight) horizontal = Qt::AlignRight;
    // right-to-left text starts at the other side of its control
    if (text().isRightToLeft() && horizontal != Qt::AlignHCenter)
        horizontal = horizontal == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from mirroring the alignment again under the painter's right-to-left
    // direction. A left-aligned Arabic caption is swapped to AlignRight above and stays there.
    return horizontal | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextWordWrap;
}

void CButtonST::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (!m_bTransparent) {
        const int face = m_bPointerOver ? kBkIn : (hasFocus() ? kBkFocus : kBkOut);
        painter.fillRect(area, ColourFromRef(m_colours[size_t(face)]));
    }
    // Without a hover picture the resting one is drawn in both states.
    const QImage& picture = ShowsFirstPicture() && !m_hover.isNull() ? m_hover : m_resting;
    // Centred vertically at the left edge: a 20 pixel picture in a 30 pixel button starts at y 5,
    // and a taller picture is cut evenly at top and bottom.
    if (!picture.isNull()) painter.drawImage(QPoint(0, (height() - picture.height()) / 2), picture);

    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(ColourFromRef(CurrentTextColour()));
        painter.setLayoutDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(area.adjusted(kTextMargin, 0, -kTextMargin, 0), TextFlags(), text());
    }
    if (m_bDrawBorder) {
        painter.setPen(ColourFromRef(m_bPointerOver ? m_colours[kFgIn] : m_colours[kFgOut]));
        // A one pixel pen draws the right and bottom lines just outside the given rectangle, so it
        // is shrunk by one to stay visible.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    // Drawn last so that neither picture nor caption covers it.
    if (ShowsFocusMark()) FocusCue::Draw(painter, area);
}

void CButtonST::enterEvent(QEnterEvent* event) {
    m_bPointerOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event) {
    m_bPointerOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CButtonST::focusInEvent(QFocusEvent* event) {
    m_focusCue.OnFocusIn(*event);
    QAbstractButton::focusInEvent(event);
}

void CButtonST::focusOutEvent(QFocusEvent* event) {
    update();
    QAbstractButton::focusOutEvent(event);
}

void CButtonST::keyPressEvent(QKeyEvent* event) {
    m_focusCue.OnKeyPress(*this);
    // arrow keys belong to the dialog (the resolution's arrows step with them);
    // walking the controls is Tab's
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // An ignored key event travels on to the parent; the base class would move the focus
            // to a neighbouring button instead.
            event->ignore();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}
