/*
 * Describes one list row to a screen reader, holding only the list and an index and reading
 * everything else from the list on each call. A press selects the row as the user would.
 */
#include "AccessibleSkinListRow.h"

#include <QWidget>

#include "CTransparentListBox.h"

AccessibleSkinListRow::AccessibleSkinListRow(CTransparentListBox* list, int index)
    : m_list(list), m_nIndex(index) {}

// A row object stays registered when the list gets shorter; it then turns invalid, and becomes
// valid again if the list grows back.
bool AccessibleSkinListRow::isValid() const { return m_nIndex < m_list->GetCount(); }

QWindow* AccessibleSkinListRow::window() const { return m_list->window()->windowHandle(); }

QAccessibleInterface* AccessibleSkinListRow::parent() const {
    return QAccessible::queryAccessibleInterface(m_list);
}

QString AccessibleSkinListRow::text(QAccessible::Text kind) const {
    return kind == QAccessible::Name ? m_list->RowName(m_nIndex) : QString();
}

QRect AccessibleSkinListRow::rect() const {
    const QRect area = m_list->ItemRect(m_nIndex);
    return QRect(m_list->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State AccessibleSkinListRow::state() const {
    QAccessible::State s;
    const bool selected = m_list->GetCurSel() == m_nIndex;
    s.selectable = true;
    s.selected = selected;
    s.focusable = true;
    // Keyboard focus stays on the list widget, so the selected row stands in for it.
    s.focused = selected && m_list->hasFocus();
    s.disabled = !m_list->IsItemEnabled(m_nIndex);
    s.invisible = !m_list->isVisible();
    s.offscreen = s.invisible || !m_list->rect().intersects(m_list->ItemRect(m_nIndex));
    return s;
}

void* AccessibleSkinListRow::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed because the action interface is the second base class and lies at another
    // address than the object's start.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleSkinListRow::actionNames() const { return {pressAction()}; }

void AccessibleSkinListRow::doAction(const QString& actionName) {
    if (actionName != pressAction()) return;
    // as a click on the row: the owner hears of the change
    const QRect area = m_list->ItemRect(m_nIndex);
    // If the centre of the row's rectangle does not hit the row, it is scrolled out of view, so
    // the list is scrolled to it before selecting.
    if (m_list->ItemFromPoint(area.center()) != m_nIndex) m_list->SetTopIndex(m_nIndex);
    m_list->SelectByUser(m_nIndex);
}
