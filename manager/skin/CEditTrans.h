// Single-line edit field drawn over the parent's picture: the background is either
// see-through (colour -1) or a solid colour. After every change of text, focus or a
// press the parent repaints its picture under the field, so no trace of earlier
// characters stays behind. With the keyboard in use the focus mark
// frames the focused field, as an insertion point alone is easily lost on a picture.
#pragma once

#include <QLineEdit>
#include <cstdint>

#include "FocusCue.h"

class CEditTrans : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int64_t kTransparent = -1;

    explicit CEditTrans(QWidget* parent);

    void SetTextColor(uint32_t bbggrr);
    // 0xBBGGRR, or kTransparent to show the parent's picture.
    void SetBackColor(int64_t bbggrr);
    // Longest text in characters; 0 removes the limit.
    void SetLimitText(int characters);
    // Accepts only the digits 0-9.
    void SetDigitsOnly(bool on);

    uint32_t m_crText = 0;
    int64_t m_crBk = kTransparent;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ApplyColours();
    void RepaintParentUnder();

    // The name a screen reader says is the caption beside the field unless
    // someone named the field otherwise.
    bool m_bNamedByCaption = false;
    FocusCue m_focusCue;
};
