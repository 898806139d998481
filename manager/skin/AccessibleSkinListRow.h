// One row of the skin's list: a list item named as the list's owner names it,
// selected when it is the list's selection, clicked into selection by a press.
#pragma once

#include <QAccessibleInterface>

class AccessibleSkinList;
class CTransparentListBox;

class AccessibleSkinListRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleSkinListRow(CTransparentListBox* list, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return m_nIndex; }

private:
    CTransparentListBox* m_list;
    int m_nIndex;
};
