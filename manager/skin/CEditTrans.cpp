/*
 * Keeps a line edit's palette in step with two colour fields and asks the parent to repaint
 * beneath it. Both colour setters go through ApplyColours, which ends in the same repaint request
 * that the text and input handlers make.
 */
#include "CEditTrans.h"

#include <QPalette>
#include <QRegularExpressionValidator>

#include "SkinColours.h"

namespace {
// the largest limit a line edit accepts
constexpr int kNoLimit = 32767;
}

CEditTrans::CEditTrans(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    ApplyColours();
    connect(this, &QLineEdit::textChanged, this, &CEditTrans::RepaintParentUnder);
}

void CEditTrans::SetTextColor(uint32_t bbggrr) {
    m_crText = bbggrr;
    ApplyColours();
}

void CEditTrans::SetBackColor(int64_t bbggrr) {
    m_crBk = bbggrr;
    ApplyColours();
}

void CEditTrans::SetLimitText(int characters) { setMaxLength(characters > 0 ? characters : kNoLimit); }

void CEditTrans::SetDigitsOnly(bool on) {
    if (on) {
        // The star also matches an empty text, so the field can be cleared.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    } else {
        setValidator(nullptr);
    }
}

void CEditTrans::ApplyColours() {
    QPalette colours = palette();
    const QColor text = ColourFromRef(m_crText);
    // The 64-bit value is compared before it is narrowed, since -1 has no place in uint32_t.
    const QColor back = m_crBk == kTransparent ? QColor(Qt::transparent) : ColourFromRef(uint32_t(m_crBk));
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Base, back);
    colours.setColor(QPalette::Window, back);
    setPalette(colours);
    setAutoFillBackground(m_crBk != kTransparent);
    RepaintParentUnder();
}

void CEditTrans::RepaintParentUnder() {
    // geometry() is already in the parent's coordinates, so it needs no mapping.
    if (parentWidget() != nullptr) parentWidget()->update(geometry().adjusted(2, 2, -2, -2));
}

void CEditTrans::focusOutEvent(QFocusEvent* event) {
    RepaintParentUnder();
    QLineEdit::focusOutEvent(event);
}

void CEditTrans::mousePressEvent(QMouseEvent* event) {
    RepaintParentUnder();
    QLineEdit::mousePressEvent(event);
}
