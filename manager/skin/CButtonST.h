// Owner-drawn button of the skin: two pictures chosen by hover, press or check
// state, a caption drawn over them in colours chosen by the same states, no
// border, and the parent's picture showing through the colour-key parts.
// Captions and labels are these buttons too.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

#include "FocusCue.h"

class CButtonST : public QAbstractButton {
    Q_OBJECT
public:
    // Colour indexes of SetColor: background and text while the pointer is over the
    // button, while it is elsewhere, and while it has the focus.
    enum ColourIndex { kBkIn = 0, kFgIn = 1, kBkOut = 2, kFgOut = 3, kBkFocus = 4, kFgFocus = 5 };
    enum Align { kAlignHoriz = 0, kAlignVert = 1, kAlignHorizRight = 2, kAlignOverlap = 3 };
    enum TextAlign { kTextCentre = 0, kTextLeft = 1, kTextRight = 2 };

    // A check-box button toggles its check state on a click before the click's
    // command runs, and shows its first picture while checked.
    explicit CButtonST(QWidget* parent, bool checkBox = false);

    // The first picture shows while the pointer is over the button or it is pressed
    // (or it is checked), the second otherwise; pixels of each key colour are
    // see-through. The button keeps both pictures.
    void SetBitmaps(const QImage& hover, uint32_t hoverKey, const QImage& resting, uint32_t restingKey);
    void SetAlign(int align);
    void SetColor(int index, uint32_t bbggrr);
    void DrawBorder(bool enable);
    void DrawTransparent(bool enable);
    void SetTextAlign(int align);
    // Resizes the button to its first picture; without pictures nothing changes.
    void SizeToContent();
    void SetCheck(bool checked);
    bool GetCheck() const;

    bool HasBitmaps() const;
    int GetAlign() const { return m_nAlign; }
    int GetTextAlign() const { return m_nTextAlign; }
    uint32_t GetColor(int index) const;
    // The colour the caption is drawn in right now.
    uint32_t CurrentTextColour() const;
    // Whether the focus mark shows now.
    bool ShowsFocusMark() const { return m_focusCue.Shows(*this); }

    // Whether a click does anything: a caption or label is a button that nothing
    // listens to.
    bool Acts() const;
    // What a screen reader calls the button where its kind alone does not tell
    // (a profile tab, one of a set of choices); otherwise a check box or push
    // button when it acts and a label when it does not.
    void SetAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    QAccessible::Role AccessibleRole() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ShowsFirstPicture() const;
    int TextFlags() const;

    QImage m_hover;
    QImage m_resting;
    std::array<uint32_t, 6> m_colours;
    int m_nAlign = kAlignHoriz;
    int m_nTextAlign = kTextCentre;
    bool m_bDrawBorder = true;
    bool m_bTransparent = false;
    bool m_bPointerOver = false;
    FocusCue m_focusCue;
    std::optional<QAccessible::Role> m_accessibleRole;
};
