/*
 * Keeps text rows in a vector and paints them itself from m_nTop down, so scrolling moves by whole
 * rows. Painting, hit testing and ItemRect all work from m_nTop and GetItemHeight, which keeps a
 * click on the row that was drawn there. Clicks and arrow keys go through SelectByUser, which
 * passes over disabled rows, calls SetCurSel and then emits selectionChanged. Inserting and
 * deleting rows must also correct the selected index, since it is a plain position in the vector.
 */
#include "CTransparentListBox.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "SkinAccessibility.h"
#include "SkinColours.h"

CTransparentListBox::CTransparentListBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    InstallSkinAccessibility();
}

void CTransparentListBox::SetColor(uint32_t text, uint32_t selected, uint32_t shadow) {
    m_crText = text;
    m_crSelected = selected;
    m_crShadow = shadow;
    update();
}

void CTransparentListBox::SetMode(int mode) {
    m_nMode = mode;
    update();
}

void CTransparentListBox::SetBkBitmap(const QImage& picture) {
    m_bkPicture = picture;
    update();
}

void CTransparentListBox::SetShadow(bool on) {
    m_bShadow = on;
    update();
}

int CTransparentListBox::AddString(const QString& text) { return InsertString(-1, text); }

int CTransparentListBox::InsertString(int index, const QString& text) {
    if (index > int(m_rows.size())) return -1;
    if (index < 0) index = int(m_rows.size());
    // Later rows never change the height, even when their text is taller; a height set beforehand
    // wins over the measurement.
    if (m_rows.empty() && m_nItemHeight <= 0) m_nItemHeight = MeasureItemHeight(text);
    m_rows.insert(m_rows.begin() + index, Row{text, 0, true, {}});
    // The selection stays with its row: with row 3 selected, an insertion at 2 makes it 4. With
    // none selected, -1 is below every index and stays.
    if (m_nSelected >= index) ++m_nSelected;
    update();
    return index;
}

int CTransparentListBox::DeleteString(int index) {
    if (index < 0 || index >= int(m_rows.size())) return -1;
    m_rows.erase(m_rows.begin() + index);
    // Deleting the selected row leaves no selection and emits no signal; a later selected row
    // moves up, so 5 becomes 4 when row 2 goes.
    if (m_nSelected == index) m_nSelected = -1;
    else if (m_nSelected > index) --m_nSelected;
    // With ten rows and top 9, a deletion brings the top to 8. The inner max keeps the upper bound
    // at 0 for an emptied list, as std::clamp needs bounds in order.
    m_nTop = std::clamp(m_nTop, 0, std::max(0, int(m_rows.size()) - 1));
    update();
    return int(m_rows.size());
}

// The item height survives, so rows added afterwards are not measured again.
void CTransparentListBox::ResetContent() {
    m_rows.clear();
    m_nSelected = -1;
    m_nTop = 0;
    update();
}

int CTransparentListBox::GetCount() const { return int(m_rows.size()); }

QString CTransparentListBox::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_rows[size_t(index)].text : QString();
}

void CTransparentListBox::SetItemData(int index, intptr_t data) {
    if (index >= 0 && index < GetCount()) m_rows[size_t(index)].data = data;
}

intptr_t CTransparentListBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_rows[size_t(index)].data : 0;
}

void CTransparentListBox::EnableItem(int index, bool enabled) {
    if (index < 0 || index >= GetCount()) return;
    m_rows[size_t(index)].enabled = enabled;
    update();
}

void CTransparentListBox::SetItemToolTip(int index, const QString& toolTip) {
    if (index >= 0 && index < GetCount()) m_rows[size_t(index)].toolTip = toolTip;
}

QString CTransparentListBox::GetItemToolTip(int index) const {
    return index >= 0 && index < GetCount() ? m_rows[size_t(index)].toolTip : QString();
}

bool CTransparentListBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString toolTip = GetItemToolTip(ItemFromPoint(help->pos()));
    // A point outside the rows gives index -1 and so an empty text, which also takes down the tip
    // of the row the pointer came from.
    if (toolTip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), toolTip, this, ItemRect(ItemFromPoint(help->pos())));
    }
    return true;
}

int CTransparentListBox::GetCurSel() const { return m_nSelected; }

// An index out of range clears the selection, while a disabled row is accepted here. A row out of
// view becomes the top one: with top 0 and five visible rows, selecting 7 scrolls to top 7.
void CTransparentListBox::SetCurSel(int index) {
    m_nSelected = index >= 0 && index < GetCount() ? index : -1;
    if (m_nSelected >= 0 && (m_nSelected < m_nTop || m_nSelected >= m_nTop + VisibleRows()))
        SetTopIndex(m_nSelected);
    update();
    AnnounceSelection();
}

void CTransparentListBox::AnnounceSelection() {
    if (!QAccessible::isActive() || m_nSelected < 0) return;
    QAccessibleEvent selected(this, QAccessible::Selection);
    selected.setChild(m_nSelected);
    QAccessible::updateAccessibility(&selected);
    // A focus event is sent only while the list really has the focus; focusInEvent calls this
    // again when it arrives.
    if (hasFocus()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        focused.setChild(m_nSelected);
        QAccessible::updateAccessibility(&focused);
    }
}

QString CTransparentListBox::RowName(int index) const {
    const QString text = GetText(index);
    return m_rowNamer ? m_rowNamer(index, text) : text;
}

bool CTransparentListBox::IsItemEnabled(int index) const {
    return index >= 0 && index < GetCount() && m_rows[size_t(index)].enabled;
}

QRect CTransparentListBox::ItemRect(int index) const {
    return QRect(0, (index - m_nTop) * GetItemHeight(), width(), GetItemHeight());
}

int CTransparentListBox::GetTopIndex() const { return m_nTop; }

void CTransparentListBox::SetTopIndex(int index) {
    // The last row may become the top one, leaving blank space under it.
    m_nTop = std::clamp(index, 0, std::max(0, GetCount() - 1));
    update();
}

int CTransparentListBox::GetItemHeight() const { return m_nItemHeight > 0 ? m_nItemHeight : fontMetrics().height(); }

void CTransparentListBox::SetItemHeight(int height) {
    m_nItemHeight = height;
    update();
}

int CTransparentListBox::MeasureItemHeight(const QString& text) const {
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, width()), 10000), Qt::TextExpandTabs, text);
    return bounds.height() > 0 ? bounds.height() : fontMetrics().height();
}

// Only whole rows count: a height of 100 with 15-pixel rows gives 6, though paintEvent draws part
// of a seventh. The minimum of 1 covers a list shorter than one row.
int CTransparentListBox::VisibleRows() const { return std::max(1, height() / GetItemHeight()); }

int CTransparentListBox::ItemFromPoint(QPoint point) const {
    if (!rect().contains(point)) return -1;
    // With top 2 and 15-pixel rows, y 40 gives 2 + 2 = row 4.
    const int index = m_nTop + point.y() / GetItemHeight();
    return index < GetCount() ? index : -1;
}

void CTransparentListBox::SelectByUser(int index) {
    if (index < 0 || index >= GetCount() || !m_rows[size_t(index)].enabled) return;
    // The selection is set before the signal, so a handler reading GetCurSel gets the new row.
    SetCurSel(index);
    emit selectionChanged();
}

void CTransparentListBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_nMode == 0 && !m_bkPicture.isNull())
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_bkPicture));
    painter.setFont(font());
    const int rowHeight = GetItemHeight();
    for (int i = m_nTop, y = 0; i < GetCount() && y < height(); ++i, y += rowHeight) {
        const Row& row = m_rows[size_t(i)];
        const QRect area(kTextIndent, y, width() - kTextIndent, rowHeight);
        // AlignAbsolute stops Qt from mirroring left and right under the right-to-left direction
        // set below, so such text stays at the right edge.
        const int flags = (row.text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                          Qt::AlignVCenter | Qt::TextExpandTabs;
        painter.setLayoutDirection(row.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        if (m_bShadow) {
            painter.setPen(ColourFromRef(m_crShadow));
            painter.drawText(area.translated(kShadowOffset, kShadowOffset), flags, row.text);
        }
        uint32_t colour = i == m_nSelected ? m_crSelected : m_crText;
        // Disabled grey overrides the selected colour.
        if (!row.enabled) colour = kDisabledText;
        painter.setPen(ColourFromRef(colour));
        painter.drawText(area, flags, row.text);
    }
    // the mark frames the selected row, or the list while none is
    if (ShowsFocusMark()) FocusCue::Draw(painter, m_nSelected >= 0 ? ItemRect(m_nSelected) : rect());
}

void CTransparentListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SelectByUser(ItemFromPoint(event->position().toPoint()));
}

void CTransparentListBox::wheelEvent(QWheelEvent* event) {
    SetTopIndex(m_nTop + (event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

void CTransparentListBox::focusInEvent(QFocusEvent* event) {
    m_focusCue.OnFocusIn(*event);
    QWidget::focusInEvent(event);
    AnnounceSelection();
}

void CTransparentListBox::keyPressEvent(QKeyEvent* event) {
    m_focusCue.OnKeyPress(*this);
    // the keys pass over rows that cannot be chosen
    if (event->key() == Qt::Key_Up && m_nSelected > 0)
        return SelectByUser(EnabledRowFrom(m_nSelected - 1, -1));
    // With none selected, -1 + 1 starts the search at row 0. If no enabled row follows,
    // SelectByUser gets -1 and the selection stays.
    if (event->key() == Qt::Key_Down && m_nSelected + 1 < GetCount())
        return SelectByUser(EnabledRowFrom(m_nSelected + 1, 1));
    QWidget::keyPressEvent(event);
}

int CTransparentListBox::EnabledRowFrom(int index, int direction) const {
    while (index >= 0 && index < GetCount() && !m_rows[size_t(index)].enabled) index += direction;
    return index >= 0 && index < GetCount() ? index : -1;
}
