// A skin button as a screen reader sees it: a label when it runs no command,
// otherwise a push button, check box or the role its dialog gave it, named by
// its caption, else by its accessible name or tooltip; pressing it is a click.
#pragma once

#include <QAccessibleWidget>

class CButtonST;

class AccessibleSkinButton : public QAccessibleWidget {
public:
    explicit AccessibleSkinButton(CButtonST* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    CButtonST* Button() const;
};
