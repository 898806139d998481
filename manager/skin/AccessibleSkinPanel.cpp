/*
 * Gives a skinned dialog its role and name for screen readers, depending on whether it is a window
 * of its own or embedded in another.
 */
#include "AccessibleSkinPanel.h"

#include "CSkinDialog.h"
#include "CaptionLookup.h"

AccessibleSkinPanel::AccessibleSkinPanel(CSkinDialog* panel)
    : QAccessibleWidget(panel, QAccessible::Dialog) {}

QAccessible::Role AccessibleSkinPanel::role() const {
    return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Pane;
}

QString AccessibleSkinPanel::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const QWidget* panel = widget();
    if (!panel->accessibleName().isEmpty()) return panel->accessibleName();
    // An embedded panel's window title is passed over, since it is not displayed; the caption
    // names it instead.
    if (panel->isWindow() && !panel->windowTitle().isEmpty()) return panel->windowTitle();
    return TitleCaptionText(*panel);
}
