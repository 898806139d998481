// The skin's list as a screen reader sees it: a list named by the caption above
// it, with one list item per row; the rows are drawn by the list, so each has an
// interface of its own, made when first asked for and kept while the list lives.
#pragma once

#include <QAccessibleWidget>
#include <vector>

class CTransparentListBox;

class AccessibleSkinList : public QAccessibleWidget {
public:
    explicit AccessibleSkinList(CTransparentListBox* list);
    ~AccessibleSkinList() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    CTransparentListBox* List() const;

private:
    mutable std::vector<QAccessible::Id> m_rows;
};
