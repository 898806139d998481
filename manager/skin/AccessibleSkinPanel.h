// A skinned window or panel as a screen reader sees it: a dialog named by its
// window title or, for panels and untitled boxes, by the title caption at its top.
#pragma once

#include <QAccessibleWidget>

class CSkinDialog;

class AccessibleSkinPanel : public QAccessibleWidget {
public:
    explicit AccessibleSkinPanel(CSkinDialog* panel);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
};
