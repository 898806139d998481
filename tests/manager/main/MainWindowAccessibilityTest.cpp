/*
 * Works the main window as a keyboard or screen reader user would, through Qt's accessibility
 * interfaces and simulated key presses. The checks cover the role and name of each control, the
 * button list's rows, the Tab round, the keys on the resolution arrows and Escape. The fixture
 * shows and activates the window first, since focus and Tab depend on an active window. The panels
 * are reached through the current Selection, which the opened window fills.
 */
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <set>

#include "CAdvancedSettingDlg.h"
#include "CBasicInfoDlg.h"
#include "CButtonListDlg.h"
#include "CButtonST.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "ManagerFixture.h"
#include "Selection.h"
#include "VisualFocusOrder.h"

using namespace orvane;

namespace {

class MainWindowAccessibility : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        COrvane2Dlg& opened = OpenMainWindow();
        window = &opened;
        window->show();
        window->activateWindow();
        // A failed ASSERT in SetUp keeps the test body from running, so no test sends keys to a
        // window without the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Every showing control that takes the focus, with what a screen reader
    // hears of it.
    void Walk(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& found) {
        // An invisible element ends the walk for its whole subtree. Others are entered even if
        // they take no focus themselves, because a plain container may hold controls that do.
        if (face == nullptr || face->state().invisible) return;
        if (face->state().focusable) found.push_back(face);
        for (int i = 0; i < face->childCount(); ++i) Walk(face->child(i), found);
    }

    CTransparentListBox* Rows() const {
        return Selection::Current().Panels.ButtonList->list(CButtonListDlg::kList);
    }
    QString XValue() const {
        return Selection::Current().Panels.BasicInfo->button(CBasicInfoDlg::kXValue)->text();
    }
    CButtonST* BasicButton(int id) const { return Selection::Current().Panels.BasicInfo->button(id); }

    COrvane2Dlg* window = nullptr;
};

TEST_F(MainWindowAccessibility, EveryControlThatTakesInputHasARoleAndAName) {
    const std::set<QAccessible::Role> inputRoles = {
        QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton,  QAccessible::PageTab,
        QAccessible::List,       QAccessible::ListItem, QAccessible::EditableText, QAccessible::SpinBox};
    std::vector<QAccessibleInterface*> controls;
    Walk(QAccessible::queryAccessibleInterface(window), controls);
    ASSERT_FALSE(controls.empty());
    for (QAccessibleInterface* control : controls) {
        const QString name = control->text(QAccessible::Name);
        EXPECT_TRUE(inputRoles.count(control->role()))
            << name.toStdString() << " has role " << control->role();
        EXPECT_FALSE(name.trimmed().isEmpty()) << "a control of role " << control->role() << " has no name";
    }
    // The opposite check: a Tab stop that is missing from the walk would have escaped the role and
    // name checks above. Comparing pointers works because Qt keeps one interface per widget.
    const std::vector<QWidget*> stops = TabStopsInVisualOrder(*window);
    for (QWidget* stop : stops) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
        EXPECT_NE(std::find(controls.begin(), controls.end(), face), controls.end())
            << "a Tab stop the walk did not meet: " << face->text(QAccessible::Name).toStdString();
    }
}

TEST_F(MainWindowAccessibility, TheButtonListHasARowPerButtonNamedWithItsFunction) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Rows());
    const int buttons = Record().ButtonNum();
    // Row 0 is Basic settings, so the list has one row more than the mouse has buttons, and row b
    // belongs to button b.
    ASSERT_EQ(list->childCount(), buttons + 1);
    EXPECT_EQ(list->text(QAccessible::Name), "Buttons");
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Basic settings");
    for (int b = 1; b <= buttons; ++b)
        EXPECT_EQ(list->child(b)->text(QAccessible::Name),
                  QStringLiteral("Button %1: %2").arg(b).arg(Rows()->GetText(b)));

    // choosing a row as a screen reader does selects it as a click would
    list->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Row 3 is Button 3, and CurrentButton counts from 0, hence 2.
    EXPECT_EQ(Selection::Current().CurrentButton, 2);
    EXPECT_TRUE(list->child(3)->state().selected);
}

TEST_F(MainWindowAccessibility, TabVisitsEveryControlOncePerRound) {
    const std::vector<QWidget*> stops = TabStopsInVisualOrder(*window);
    ASSERT_GE(stops.size(), 10u) << "tabs, letters, arrows, list, commands";
    EXPECT_EQ(stops.front(), window->button(COrvane2Dlg::kFirstTab)) << "the round starts at the first tab";
    stops.front()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited;
    // The focus is noted before each Tab. With n stops, n - 1 presses reach the last one and the
    // final press has to wrap round to the first.
    for (size_t i = 0; i < stops.size(); ++i) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, stops);
    EXPECT_EQ(QApplication::focusWidget(), stops.front()) << "and comes round";
}

TEST_F(MainWindowAccessibility, KeysStepTheResolutionAsTheArrowsDo) {
    const QString start = XValue();
    CButtonST* up = BasicButton(CBasicInfoDlg::kXUp);
    up->setFocus(Qt::TabFocusReason);
    // Space presses the focused arrow, while Up and Down step the value whichever arrow has the
    // focus: here Down steps back although the up arrow is focused.
    QTest::keyClick(up, Qt::Key_Space);
    const QString afterSpace = XValue();
    EXPECT_NE(afterSpace, start) << "Space presses the arrow";
    QTest::keyClick(up, Qt::Key_Down);
    EXPECT_EQ(XValue(), start) << "Down steps back";
    QTest::keyClick(up, Qt::Key_Up);
    EXPECT_EQ(XValue(), afterSpace);
    // Asked for after the steps, so a description fixed when the window opened would not match the
    // new value.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(up)->text(QAccessible::Description), afterSpace)
        << "the arrows tell the value they change";
}

TEST_F(MainWindowAccessibility, EscapeClosesTheAdvancedSettingsAndLeavesTheWindowOpen) {
    bool sawAdvanced = false;
    // Runs while the key press on the Advanced button is still being handled. sawAdvanced stays
    // false if no dialog opens or if it is of another class.
    dialogSteps.push_back([&](QWidget* modal) {
        sawAdvanced = qobject_cast<CAdvancedSettingDlg*>(modal) != nullptr;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    CButtonST* advanced = window->button(COrvane2Dlg::kAdvanced);
    advanced->setFocus(Qt::TabFocusReason);
    QTest::keyClick(advanced, Qt::Key_Space);
    EXPECT_TRUE(sawAdvanced);
    // The dialog has to be gone before the next Escape, which is meant for the main window alone.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "the main window closes only through its X";
}

}  // namespace
