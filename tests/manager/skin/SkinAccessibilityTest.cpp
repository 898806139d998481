/*
 * Checks what the skin's dialogs, buttons, lists and edit fields tell a screen reader, and that
 * they can be worked from the keyboard. Each test builds a small window by hand, because names and
 * tab order are expected to follow from where controls lie. Half of the checks query Qt's
 * accessibility interfaces; the others send real key presses, for which the window must first be
 * active. Commands record their ids in one shared list, so a press by key or by accessible action
 * is judged by the same evidence.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CSkinDialog.h"
#include "CTransparentListBox.h"
#include "SkinColours.h"
#include "SkinTestSupport.h"
#include "VisualFocusOrder.h"

namespace {

// Qt owns the interface and keeps it for the object, so callers must not delete it. The result is
// null if the object has none.
QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

class SkinAccessibility : public testing::Test {
protected:
    void SetUp() override {
        dialog.resize(300, 200);
        dialog.setWindowTitle(QStringLiteral("Window"));
    }

    // A caption is the same class as a command button, but gets no command. That is the difference
    // the tests rely on when they expect static text that is no tab stop.
    CButtonST* Caption(int id, const QString& text, QRect at) {
        CButtonST* caption = dialog.AddButton(id);
        caption->setGeometry(at);
        caption->setText(text);
        return caption;
    }
    // Each run of the command adds its id to `clicks`, so the list shows both the order and the
    // number of presses.
    CButtonST* Command(int id, QRect at, bool checkBox = false) {
        CButtonST* button = dialog.AddButton(id, checkBox);
        button->setGeometry(at);
        dialog.OnCommand(id, [this, id] { clicks.push_back(id); });
        return button;
    }
    // Keyboard focus needs an active window, so tests that send keys call this after adding their
    // controls. A failed wait ends this helper, not the test.
    void ShowActive() {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Declared before the dialog because members are built in order and a widget needs the
    // application to exist.
    QApplication& app = TestApp();
    CSkinDialog dialog{nullptr, SkinKind::Popup};
    std::vector<int> clicks;
};

TEST_F(SkinAccessibility, ButtonsTellWhatTheyAreAndAreNamedByWhatTheWindowShows) {
    enum Kind { kCaption, kCommand, kCheckBox };
    struct Case {
        const char* what;
        Kind kind;
        const char* caption;
        const char* tooltip;
        const char* accessibleName;
        // Left empty, the button must work out its role itself; a value is set on it and must win.
        std::optional<QAccessible::Role> given;
        QAccessible::Role role;
        const char* name;
    };
    // The cases fix the order of sources for a name: an accessible name beats the text ("H" reads
    // as "Help"), and a tooltip serves where there is no text. A line break in a caption is read
    // as a space.
    const Case cases[] = {
        {"caption", kCaption, "Profile", "", "", {}, QAccessible::StaticText, "Profile"},
        {"caption on two lines",
         kCaption,
         "Line one\nline two",
         "",
         "",
         {},
         QAccessible::StaticText,
         "Line one line two"},
        {"command", kCommand, "Apply", "", "", {}, QAccessible::PushButton, "Apply"},
        {"check box", kCheckBox, "Hold", "", "", {}, QAccessible::CheckBox, "Hold"},
        {"picture with a tooltip", kCommand, "", "Scroll", "", {}, QAccessible::PushButton, "Scroll"},
        {"letter named otherwise", kCommand, "H", "", "Help", {}, QAccessible::PushButton, "Help"},
        {"tab", kCheckBox, "1", "", "", QAccessible::PageTab, QAccessible::PageTab, "1"},
    };
    int id = 1;
    for (const Case& c : cases) {
        const QRect at(0, 0, 40, 20);
        CButtonST* button =
            c.kind == kCaption ? Caption(id, c.caption, at) : Command(id, at, c.kind == kCheckBox);
        ++id;
        // Needed for the commands, since Command() sets no text; for a caption it repeats the same
        // one.
        button->setText(c.caption);
        button->setToolTip(c.tooltip);
        button->setAccessibleName(c.accessibleName);
        if (c.given) button->SetAccessibleRole(*c.given);
        QAccessibleInterface* face = Of(button);
        ASSERT_NE(face, nullptr) << c.what;
        EXPECT_EQ(face->role(), c.role) << c.what;
        EXPECT_EQ(face->text(QAccessible::Name), c.name) << c.what;
    }
}

TEST_F(SkinAccessibility, CheckedStateAndPressActionFollowTheButton) {
    CButtonST* tab = Command(1, QRect(0, 0, 40, 20), true);
    // The tab is a check box underneath, so its action is still toggle and not press, whatever
    // role it is given.
    tab->SetAccessibleRole(QAccessible::PageTab);
    QAccessibleInterface* face = Of(tab);
    EXPECT_FALSE(face->state().checked);
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // One toggle must do what a click does: run the command once and set the check mark.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_TRUE(face->state().checked);
    EXPECT_TRUE(face->state().selected) << "a chosen tab reads as selected";

    CButtonST* caption = Caption(2, "Title", QRect(0, 30, 40, 20));
    EXPECT_FALSE(
        Of(caption)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << "a caption offers nothing to press";
}

TEST_F(SkinAccessibility, ListRowsAreItemsNamedByTheListsOwner) {
    Caption(1, "Buttons", QRect(0, 0, 200, 15));
    CTransparentListBox* list = dialog.AddList(2, QRect(10, 25, 180, 100));
    for (const char* text : {"Basic settings", "Left click", "Key macro"}) list->AddString(text);
    // The namer gets the row index and its text: row 0 keeps "Basic settings", and row 1 becomes
    // "Button 1: Left click".
    list->SetRowNamer([](int row, const QString& text) {
        return row == 0 ? text : QStringLiteral("Button %1: %2").arg(row).arg(text);
    });
    list->SetCurSel(1);

    QAccessibleInterface* face = Of(list);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Name), "Buttons") << "named by the caption above it";
    ASSERT_EQ(face->childCount(), 3);
    const QString names[] = {"Basic settings", "Button 1: Left click", "Button 2: Key macro"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = face->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), names[i]);
        EXPECT_EQ(row->state().selected, i == 1) << i;
        EXPECT_EQ(row->parent(), face);
        EXPECT_EQ(face->indexOfChild(row), i);
        EXPECT_EQ(face->child(i), row) << "a row keeps its interface";
    }

    // Made after SetCurSel(1), so it counts just the signal that the press below causes.
    QSignalSpy changes(list, &CTransparentListBox::selectionChanged);
    face->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(changes.count(), 1) << "pressing a row is a user's choice";

    // Fetched before the row is deleted, as a screen reader may hold on to it. It must stay
    // callable afterwards and report itself invalid.
    QAccessibleInterface* last = face->child(2);
    list->DeleteString(2);
    EXPECT_EQ(face->childCount(), 2);
    EXPECT_FALSE(last->isValid()) << "a removed row is gone for the screen reader too";
}

TEST_F(SkinAccessibility, FieldsAndPanelsAreNamedByTheCaptionsBesideAndAboveThem) {
    // The positions decide the names. "Name" ends at x = 60 and its field starts at 62 on the same
    // line; "Hours" ends at y = 35 and its field starts at 38. The field at y = 170 lies 50 below
    // the end of "Name", too far to take it.
    Caption(1, "Name", QRect(0, 100, 60, 20));
    CEditTrans* beside = dialog.AddEdit(2, QRect(62, 100, 100, 23));
    Caption(3, "Hours", QRect(200, 20, 80, 15));
    CEditTrans* under = dialog.AddEdit(4, QRect(210, 38, 60, 20));
    CEditTrans* named = dialog.AddEdit(5, QRect(200, 150, 60, 20));
    named->setAccessibleName("Own name");
    CEditTrans* alone = dialog.AddEdit(6, QRect(10, 170, 60, 20));

    // A panel has no window title to go by, so the caption at its top edge names it, not the one
    // 30 pixels lower.
    CSkinDialog panel(&dialog, SkinKind::ChildPanel);
    panel.setGeometry(0, 0, 100, 90);
    CButtonST* title = panel.AddButton(1007);
    title->setGeometry(0, 0, 100, 15);
    title->setText("Basic settings");
    CButtonST* lower = panel.AddButton(1070);
    lower->setGeometry(0, 30, 100, 15);
    lower->setText("X resolution");
    dialog.show();

    EXPECT_EQ(Of(beside)->text(QAccessible::Name), "Name");
    EXPECT_EQ(Of(under)->text(QAccessible::Name), "Hours");
    EXPECT_EQ(Of(named)->text(QAccessible::Name), "Own name");
    EXPECT_EQ(Of(alone)->text(QAccessible::Name), "") << "no caption near it names it";
    EXPECT_EQ(Of(&panel)->role(), QAccessible::Pane);
    EXPECT_EQ(Of(&panel)->text(QAccessible::Name), "Basic settings");
    EXPECT_EQ(Of(&dialog)->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(&dialog)->text(QAccessible::Name), "Window");
}

TEST_F(SkinAccessibility, TabWalksTheControlsAsTheyAreSeenAndComesRound) {
    // made in another order than they are seen; the caption and the hidden
    // button are no stops
    Command(4, QRect(150, 150, 40, 20));
    CSkinDialog panel(&dialog, SkinKind::ChildPanel);
    panel.setGeometry(10, 40, 200, 80);
    panel.AddButton(11)->setGeometry(10, 30, 40, 20);
    // An empty command is enough to make this button a stop and not a caption.
    panel.OnCommand(11, [] {});
    CEditTrans* field = panel.AddEdit(12, QRect(10, 5, 60, 20));
    Command(2, QRect(120, 10, 40, 20));
    Command(1, QRect(10, 10, 40, 20));
    Caption(5, "Caption", QRect(60, 10, 40, 20));
    Command(6, QRect(200, 10, 40, 20))->hide();
    ShowActive();

    // The order is by height, then from left to right, with the panel's controls in place: 1 and 2
    // share y = 10, the field is at 40 + 5 = 45, button 11 at 40 + 30 = 70, and button 4 at 150.
    const std::vector<QWidget*> seen = {dialog.control(1), dialog.control(2), field, panel.control(11),
                                        dialog.control(4)};
    EXPECT_EQ(TabStopsInVisualOrder(dialog), seen);
    seen.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i <= seen.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // With five stops, the fifth Tab gives 5 % 5 = 0 and is back at the first.
        EXPECT_EQ(QApplication::focusWidget(), seen[i % seen.size()]) << "Tab number " << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), seen.back()) << "Shift+Tab goes back round";
}

TEST_F(SkinAccessibility, SpaceAndEnterPressTheFocusedButtonAsAClickDoes) {
    CButtonST* apply = Command(1, QRect(10, 10, 40, 20));
    CButtonST* hold = Command(2, QRect(60, 10, 40, 20), true);
    ShowActive();
    apply->setFocus(Qt::TabFocusReason);
    QTest::keyClick(apply, Qt::Key_Space);
    QTest::keyClick(apply, Qt::Key_Return);
    hold->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hold, Qt::Key_Space);
    // Space and Enter each press `apply` once, which gives 1, 1; Space on `hold` adds 2 and also
    // checks it.
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(hold->GetCheck());
}

TEST_F(SkinAccessibility, TheFocusMarkShowsOnceTheKeyboardIsInUse) {
    CButtonST* apply = Command(1, QRect(10, 10, 40, 20));
    apply->DrawTransparent(true);
    CTransparentListBox* list = dialog.AddList(2, QRect(10, 50, 100, 60));
    list->AddString("Row");
    list->SetCurSel(0);
    ShowActive();
    // Samples the top edge, one pixel in from the corner, where the mark is drawn. The mask drops
    // the alpha byte so that only the colour is compared.
    const auto markPixel = [](QWidget* w) { return w->grab().toImage().pixel(1, 0) & 0xFFFFFF; };

    apply->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(apply->ShowsFocusMark()) << "a click gives focus without the mark";
    const QRgb accent = ColourFromRef(kAccent).rgb() & 0xFFFFFF;
    EXPECT_NE(markPixel(apply), accent);
    // Shift presses no button, so the mark can only come from the keyboard being used.
    QTest::keyClick(apply, Qt::Key_Shift);
    EXPECT_TRUE(apply->ShowsFocusMark()) << "a key pressed shows it";
    list->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(apply->ShowsFocusMark());
    apply->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(apply->ShowsFocusMark());
    EXPECT_EQ(markPixel(apply), accent) << "drawn in the skin's accent";

    // Focus by mouse hides the mark again even after keys were used, so the list must earn it with
    // a key of its own.
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(list->ShowsFocusMark());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(list->ShowsFocusMark());
}

}  // namespace
