/*
 * Answers a screen reader's questions about a skin button by asking the button itself on each
 * call. Role, state and the offered action depend on whether the button acts and is checkable. A
 * requested press or toggle goes back to the button as a click, so it runs the same command as the
 * mouse.
 */
#include "AccessibleSkinButton.h"

#include "CButtonST.h"

AccessibleSkinButton::AccessibleSkinButton(CButtonST* button)
    : QAccessibleWidget(button, button->AccessibleRole()) {}

CButtonST* AccessibleSkinButton::Button() const { return static_cast<CButtonST*>(widget()); }

// The role passed to the base constructor is fixed, but commands may be connected later, so it is
// worked out afresh here.
QAccessible::Role AccessibleSkinButton::role() const { return Button()->AccessibleRole(); }

QAccessible::State AccessibleSkinButton::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const CButtonST* button = Button();
    if (button->isCheckable()) {
        s.checkable = true;
        s.checked = button->isChecked();
        // a tab or a choice of a set reads as selected, a check box as checked
        s.selected = button->isChecked() && role() != QAccessible::CheckBox;
    }
    s.pressed = button->isDown();
    if (!button->Acts()) s.focusable = false;
    return s;
}

QString AccessibleSkinButton::text(QAccessible::Text kind) const {
    const CButtonST* button = Button();
    if (kind == QAccessible::Name) {
        // A name set explicitly wins over the caption; the tooltip serves only when both are
        // empty.
        if (!button->accessibleName().isEmpty()) return button->accessibleName();
        // a caption laid out on several lines is one name
        const QString caption = button->text().simplified();
        return caption.isEmpty() ? button->toolTip() : caption;
    }
    if (kind == QAccessible::Description) {
        if (!button->accessibleDescription().isEmpty()) return button->accessibleDescription();
        // A tooltip that already serves as the name is not repeated: with no caption and the
        // tooltip "Up", the name is "Up" and the description empty.
        return button->toolTip() != text(QAccessible::Name) ? button->toolTip() : QString();
    }
    return QAccessibleWidget::text(kind);
}

QStringList AccessibleSkinButton::actionNames() const {
    QStringList names;
    if (Button()->isEnabled() && Button()->Acts())
        names << (Button()->isCheckable() ? toggleAction() : pressAction());
    return names << QAccessibleWidget::actionNames();
}

void AccessibleSkinButton::doAction(const QString& actionName) {
    if (!Button()->isEnabled()) return;
    // Both names lead to click(), which flips a checkable button before its command runs.
    if (actionName == pressAction() || actionName == toggleAction())
        Button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleSkinButton::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() || actionName == toggleAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
