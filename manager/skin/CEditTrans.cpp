/*
 * Makes a line edit that lets the parent's picture show through or fills itself with one colour.
 * Colour changes go through ApplyColours, which rewrites the palette. That step, text changes,
 * mouse presses and loss of focus all ask the parent to repaint the area beneath. Focus and key
 * events also feed the focus cue, which decides whether paintEvent adds the mark.
 */
#include "CEditTrans.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpressionValidator>

#include "CaptionLookup.h"
#include "SkinColours.h"

namespace {
// the largest limit a line edit accepts
constexpr int kNoLimit = 32767;
}  // namespace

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
        // The pattern also accepts an empty text, so the field can be cleared. A validator
        // restrains what the user enters, not text set by setText.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    } else {
        setValidator(nullptr);
    }
}

void CEditTrans::ApplyColours() {
    QPalette colours = palette();
    const QColor text = ColourFromRef(m_crText);
    // m_crBk is 64 bits wide so that -1 cannot collide with a 32-bit colour value.
    const QColor back = m_crBk == kTransparent ? QColor(Qt::transparent) : ColourFromRef(uint32_t(m_crBk));
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Base, back);
    colours.setColor(QPalette::Window, back);
    setPalette(colours);
    setAutoFillBackground(m_crBk != kTransparent);
    RepaintParentUnder();
}

void CEditTrans::RepaintParentUnder() {
    // geometry() is in the parent's coordinates, as update() needs. A 100 by 20 field at (10, 10)
    // repaints 96 by 16 pixels from (12, 12).
    if (parentWidget() != nullptr) parentWidget()->update(geometry().adjusted(2, 2, -2, -2));
}

void CEditTrans::focusOutEvent(QFocusEvent* event) {
    // the mark goes with the focus; the parent repaints what it covered
    RepaintParentUnder();
    QLineEdit::focusOutEvent(event);
}

void CEditTrans::mousePressEvent(QMouseEvent* event) {
    RepaintParentUnder();
    QLineEdit::mousePressEvent(event);
}

bool CEditTrans::event(QEvent* event) {
    // The caption is looked up at each show, so a changed caption is picked up the next time. A
    // name set before the first show is kept.
    if (event->type() == QEvent::Show && (accessibleName().isEmpty() || m_bNamedByCaption)) {
        setAccessibleName(NearestCaptionText(*this));
        m_bNamedByCaption = true;
    }
    return QLineEdit::event(event);
}

void CEditTrans::paintEvent(QPaintEvent* event) {
    // The base class paints first so that the mark lies on top of the text and background.
    QLineEdit::paintEvent(event);
    if (!m_focusCue.Shows(*this)) return;
    QPainter painter(this);
    FocusCue::Draw(painter, rect());
}

void CEditTrans::focusInEvent(QFocusEvent* event) {
    m_focusCue.OnFocusIn(*event);
    QLineEdit::focusInEvent(event);
}

void CEditTrans::keyPressEvent(QKeyEvent* event) {
    m_focusCue.OnKeyPress(*this);
    QLineEdit::keyPressEvent(event);
}
