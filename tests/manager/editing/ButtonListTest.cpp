/*
 * Drives the button list panel of the main window as a user would and checks what each action does
 * to the visible detail panels, the button records in the profile image and the pages sent to the
 * mouse. Row 0 holds the basic settings, so button b sits in row b + 1. Selecting a row moves
 * Selection's current button and swaps the detail panel, and choosing a function rewrites the
 * record. The tests read and write those records directly through references into Record().Image,
 * so the panel notices such a write when it handles a row again or is refreshed.
 */
#include <QApplication>
#include <array>
#include <set>

#include "CBasicInfoDlg.h"
#include "CButtonListDlg.h"
#include "CButtonST.h"
#include "CKeyboardFunListDlg.h"
#include "CSelectProfileDlg.h"
#include "CStringDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "ManagerFixture.h"
#include "MouseProtocol.h"
#include "PageLayout.h"
#include "Selection.h"
#include "SkinText.h"

using namespace orvane;

namespace {

Selection& Sel() { return Selection::Current(); }

// The sample model's first profile: left, right, middle, buttons 4 and 5, Switch DPI,
// double click, profile switch to profile 2, a single key and a keyboard macro.
class ButtonList : public ManagerFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, then the mouse's contents, then the window. The panel
        // pointer is taken from Selection last, after the window has opened, and a null one ends
        // the set-up so that no test body runs with it.
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        m_window = &OpenMainWindow();
        panel = Sel().Panels.ButtonList;
        ASSERT_NE(panel, nullptr);
    }
    CTransparentListBox* Rows() const { return panel->list(CButtonListDlg::kList); }
    QStringList RowTexts() const {
        QStringList texts;
        for (int r = 0; r < Rows()->GetCount(); ++r) texts << Rows()->GetText(r);
        return texts;
    }
    // As a click on the row would.
    void Select(int row) {
        // The signal is raised by hand after the selection moves, so the panel's reaction does not
        // depend on SetCurSel raising it.
        Rows()->SetCurSel(row);
        emit Rows()->selectionChanged();
    }
    // Refers to the bytes inside Image, so an assignment through it edits the profile at once but
    // refreshes nothing on screen. The reference holds only while Image keeps its storage.
    ButtonHeader& Button(int b, int profile = 0) {
        return *ButtonHeaderOf(Record().Image.data(), Record().ButtonNum(), profile, b);
    }
    // The pick is queued before the click because the menu opens and is answered while click() is
    // still running. `button` counts from 0, so button 9 is chosen through row 10.
    void SetFunction(int button, int menuPick) {
        Select(button + 1);
        menuPicks.push_back(menuPick);
        panel->button(CButtonListDlg::kSetFunction)->click();
    }
    // The detail panels that are visible.
    std::vector<QWidget*> VisiblePanels() const {
        const ChildPanels& p = Sel().Panels;
        std::vector<QWidget*> shown;
        // isVisibleTo asks whether the panel would show if the window did, so the window itself
        // need not be on screen. Results come in the order of this list, which the comparisons
        // rely on.
        for (QWidget* w : std::initializer_list<QWidget*>{p.BasicInfo, p.KeyboardFunList, p.SelectProfile, p.String})
            if (w->isVisibleTo(m_window)) shown.push_back(w);
        return shown;
    }
    static QStringList Texts(std::initializer_list<const char*> keys) {
        QStringList texts;
        for (const char* key : keys) texts << SkinText(QString::fromLatin1(key));
        return texts;
    }

    CButtonListDlg* panel = nullptr;
    COrvane2Dlg* m_window = nullptr;
};

TEST_F(ButtonList, RowsNameTheBasicSettingsAndEachButtonsFunction) {
    EXPECT_EQ(RowTexts(), Texts({"Str_BasicSetting", "Str_MouseLeftClick", "Str_MouseRightClick",
                                 "Str_MouseMiddleClick", "Str_MouseButton4", "Str_MouseButton5", "Str_SwitchDPI",
                                 "Str_MouseDoubleClick", "Str_SelectProfile", "Str_KeybdSingle",
                                 "Str_KeybdMacro"}));
    // kinds no editor writes, and scroll sub-functions, as a file may bring them
    const struct {
        // The higher bits of funId do not change the name: 0x87 is kind 7 with bit 7 set and reads
        // as off, and 0x21 is kind 1 with 0x20 set and still reads as a scroll. Kinds 11 and 31
        // read as a profile choice, like 10.
        uint8_t funId, funExt;
        const char* key;
    } loaded[] = {{2, 0, "Str_ButtonOff"},        {6, 0, "Str_ButtonOff"},     {0x87, 0, "Str_ButtonOff"},
                  {11, 0, "Str_SelectProfile"},    {31, 0, "Str_SelectProfile"}, {1, 6, "Str_MouseLeftScroll"},
                  {0x21, 9, "Str_MouseRihtScroll"}};
    // Entry 0 goes to button 1 and is read back from row 2, so button 0 keeps its left click.
    for (int b = 0; b < int(std::size(loaded)); ++b) {
        Button(b + 1).FunID = loaded[b].funId;
        Button(b + 1).FunExt = loaded[b].funExt;
    }
    // The records were changed without the panel's knowledge, so the rows must be rebuilt before
    // their texts are compared.
    Sel().Panels.RefreshButtonList();
    for (int b = 0; b < int(std::size(loaded)); ++b)
        EXPECT_EQ(Rows()->GetText(b + 2), SkinText(QString::fromLatin1(loaded[b].key))) << loaded[b].key;
}

TEST_F(ButtonList, SelectingARowShowsItsPanelAndOnlyThat) {
    // The window opens with row 0 already handled: its panel shows and the function button is
    // hidden, as the basic settings have no function to choose.
    EXPECT_EQ(Rows()->GetCurSel(), 0);
    EXPECT_EQ(VisiblePanels(), std::vector<QWidget*>{Sel().Panels.BasicInfo});
    EXPECT_FALSE(panel->button(CButtonListDlg::kSetFunction)->isVisibleTo(panel));

    const struct {
        int row;
        QWidget* shown;
    } rows[] = {{1, Sel().Panels.KeyboardFunList},  // left click
                {6, nullptr},                        // Switch DPI opens nothing
                {8, Sel().Panels.SelectProfile},
                {10, Sel().Panels.KeyboardFunList},  // keyboard macro
                {0, Sel().Panels.BasicInfo}};
    // The rows run on one window, so each step also checks that the panel of the step before went
    // away. Row 0 comes last and gives CurrentButton -1.
    for (const auto& r : rows) {
        Select(r.row);
        EXPECT_EQ(Sel().CurrentButton, r.row - 1);
        EXPECT_EQ(VisiblePanels(), r.shown ? std::vector<QWidget*>{r.shown} : std::vector<QWidget*>{}) << r.row;
        EXPECT_EQ(panel->button(CButtonListDlg::kSetFunction)->isVisibleTo(panel), r.row != 0);
    }
}

TEST_F(ButtonList, AProfileSwitchHandlesTheSameRowAgainWithTheNewProfilesData) {
    Select(8);
    // Written before the tab click, since the switch reads the new profile's record. Profile 0 has
    // target 1 here, so a list still showing 1 would mean the row was kept but not handled again.
    Button(7, 2).FunExt = 4;
    m_window->button(COrvane2Dlg::kFirstTab + 2)->click();
    EXPECT_EQ(Rows()->GetCurSel(), 8);
    EXPECT_EQ(Sel().Panels.SelectProfile->list(CSelectProfileDlg::kList)->GetCurSel(), 4);
}

TEST_F(ButtonList, SetFunctionGivesAFreshRecordAndShowsItsPanel) {
    ButtonHeader& right = Button(1);
    // The record starts as kind 1 and becomes 0xC1. The new function must leave plain 5, with both
    // flags gone.
    right.FunID |= 0x80 | 0x40;  // bit 7 and Toggle
    // The index is the one part of the old record that must survive the fresh one, so it is saved
    // before the choice.
    const uint8_t index = right.BtnIndex;
    SetFunction(1, 9);  // keyboard string
    EXPECT_EQ(right.FunID, 5);
    EXPECT_EQ(right.FunExt, 0);
    EXPECT_EQ(right.BtnIndex, index);
    EXPECT_EQ(right.ButtonSize, 0);
    // The three fields ORed together are 0 just when each of them is 0.
    for (const UsageRecord& step : right.Steps) EXPECT_EQ(step.UsageID | step.Usage | step.MiniSec, 0);
    EXPECT_EQ(Rows()->GetText(2), SkinText("Str_KeybdString"));
    EXPECT_EQ(Rows()->GetCurSel(), 2);
    EXPECT_EQ(VisiblePanels(), std::vector<QWidget*>{Sel().Panels.String});

    // A second choice on the same row must replace the string panel with the profile list.
    SetFunction(1, 11);
    EXPECT_EQ(right.FunID, 10);
    EXPECT_EQ(VisiblePanels(), std::vector<QWidget*>{Sel().Panels.SelectProfile});
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ButtonList, RefusalsAndMenusClosedWithoutAPickLeaveTheButton) {
    // A copy of the whole image, so a change to another button or profile would show as well.
    const std::vector<uint8_t> before = Record().Image;
    SetFunction(3, 10);  // Switch DPI, for any button
    SetFunction(5, 10);  // also the one that already has it
    SetFunction(0, 2);   // the profile's only plain left click
    SetFunction(2, ManagerFixture::kMenuClose);
    SetFunction(2, ManagerFixture::kMenuEnter);
    // Three boxes for five calls: the refused picks each raise one, and the two menus left without
    // a pick raise none.
    EXPECT_EQ(boxes, (QStringList{"Str_FunNotSupport", "Str_FunNotSupport", "Str_Need1Button"}));
    EXPECT_EQ(Record().Image, before);
    EXPECT_EQ(Rows()->GetText(1), SkinText("Str_MouseLeftClick"));
}

TEST_F(ButtonList, TheLastPlainLeftClickMayBeChosenAgainAndASecondOneFreesTheFirst) {
    // Pick 1 is the left click itself, so the profile still has one afterwards and nothing is
    // refused.
    SetFunction(0, 1);
    EXPECT_TRUE(boxes.isEmpty());
    // Two steps of 4 bytes each, a press and a release.
    EXPECT_EQ(Button(0).ButtonSize, 8) << "fresh default click steps";
    EXPECT_EQ(Button(0).Steps[0].UsageID, 0x4D);

    Button(2).FunExt = 0;  // the middle click becomes a second plain left click
    // Button 2 is now a plain left click too, so button 0 may give its own up. That leaves button
    // 2 as the last one, and the next change is refused.
    SetFunction(0, 7);
    EXPECT_EQ(Button(0).FunID, 3);
    SetFunction(2, 0);
    EXPECT_EQ(boxes, QStringList{"Str_Need1Button"});
}

TEST_F(ButtonList, ProfileChoiceShowsAndWritesTheTargetKeepingTheRest) {
    CTransparentListBox* profiles = Sel().Panels.SelectProfile->list(CSelectProfileDlg::kList);
    EXPECT_EQ(profiles->GetCount(), Record().ProfileNum());
    EXPECT_EQ(profiles->GetText(4), SkinText("Str_Profile") + " 5");
    ButtonHeader& choice = Button(7);
    // The flag and the size are set to values a rewrite of the record would lose. Choosing row 0
    // must change FunExt alone, so FunID stays 0x0A | 0x20 = 0x2A.
    choice.FunID |= 0x20;
    choice.ButtonSize = 4;
    Select(8);
    EXPECT_EQ(profiles->GetCurSel(), 1);
    profiles->SetCurSel(0);
    emit profiles->selectionChanged();
    EXPECT_EQ(choice.FunExt, 0);
    EXPECT_EQ(choice.FunID, 0x2A);
    EXPECT_EQ(choice.ButtonSize, 4);

    choice.FunExt = 5;
    // Leaving the row and coming back makes the panel read the record again. Target 5 then selects
    // no row, which the list reports as -1.
    Select(0);
    Select(8);
    EXPECT_EQ(profiles->GetCurSel(), -1);
}

TEST_F(ButtonList, ApplySendsOnlyThePageOfTheChangedButtonByteForByte) {
    SetFunction(9, 9);  // button 10 sits on the second button page of profile 1
    // Drops the reports logged so far, so that the next log holds just what Apply sends.
    TakeLog();
    m_window->button(COrvane2Dlg::kApply)->click();
    const auto log = TakeLog();
    // Byte 4 of a segment write is taken as its page number. A set counts a page once, however
    // many reports carry it.
    std::set<int> written;
    for (const auto& e : log)
        if (e.kind == ReportLogEntry::Kind::Set && e.report[1] == kSegmentCommand &&
            e.report[2] == kSegmentDirectionWrite)
            written.insert(e.report[4]);
    EXPECT_EQ(written, std::set<int>{2});
    const PageLayout layout(Record().ProfileNum(), Record().Description().PageNum, Record().ButtonNum());
    // Zeroed first, so bytes that Build leaves alone are expected to be 0 on the mouse as well.
    std::array<uint8_t, kPageBytes> expected{};
    layout.Build(Record().Image.data(), 2, expected.data());
    EXPECT_EQ(Mouse([](VirtualMouse& m) { return m.PageAt(2); }), expected);
}

}  // namespace
