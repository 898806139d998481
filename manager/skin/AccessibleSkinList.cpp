/*
 * Presents the self-drawn list and its rows to a screen reader. Row interfaces are registered with
 * Qt on first request, and m_rows keeps their ids so that position i belongs to row i. Lookups by
 * point and by focus go through child(), which does the range check for them.
 */
#include "AccessibleSkinList.h"

#include "AccessibleSkinListRow.h"
#include "CTransparentListBox.h"
#include "CaptionLookup.h"

AccessibleSkinList::AccessibleSkinList(CTransparentListBox* list)
    : QAccessibleWidget(list, QAccessible::List) {}

AccessibleSkinList::~AccessibleSkinList() {
    // Registered interfaces belong to Qt's cache, so they have to be deleted by id here.
    for (QAccessible::Id id : m_rows) QAccessible::deleteAccessibleInterface(id);
}

CTransparentListBox* AccessibleSkinList::List() const { return static_cast<CTransparentListBox*>(widget()); }

QString AccessibleSkinList::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
    return NearestCaptionText(*widget());
}

int AccessibleSkinList::childCount() const { return List()->GetCount(); }

QAccessibleInterface* AccessibleSkinList::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Rows are made without gaps up to the one asked for: index 3 on an empty cache registers rows
    // 0 to 3.
    while (int(m_rows.size()) <= index)
        m_rows.push_back(
            QAccessible::registerAccessibleInterface(new AccessibleSkinListRow(List(), int(m_rows.size()))));
    return QAccessible::accessibleInterface(m_rows[size_t(index)]);
}

int AccessibleSkinList::indexOfChild(const QAccessibleInterface* child) const {
    // Interfaces outlive a shrinking list, so a cached row past the current count is reported as
    // no child.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (QAccessible::accessibleInterface(m_rows[i]) == child) return int(i) < childCount() ? int(i) : -1;
    return -1;
}

QAccessibleInterface* AccessibleSkinList::childAt(int x, int y) const {
    const int index = List()->ItemFromPoint(List()->mapFromGlobal(QPoint(x, y)));
    return child(index);
}

QAccessibleInterface* AccessibleSkinList::focusChild() const {
    return List()->hasFocus() ? child(List()->GetCurSel()) : nullptr;
}
