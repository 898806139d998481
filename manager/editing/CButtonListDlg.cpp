/*
 * Lists the buttons of the edited profile and keeps the picture and the function panels in step
 * with the selected row. Row 0 is the basic settings and row n is button n - 1, an offset that
 * runs through all the code here. A new selection goes through OnSelChange, which records the
 * button, changes the picture and opens the panel for its function. OnSetFunction writes a
 * function chosen from a menu into the profile, then renews that row and the panel.
 */
#include "CButtonListDlg.h"

#include "AssignmentRules.h"
#include "CBasicInfoDlg.h"
#include "CBitmapDlg.h"
#include "CButtonST.h"
#include "CFunListDlg.h"
#include "CKeyboardFunListDlg.h"
#include "CMessageDlg.h"
#include "CSelectProfileDlg.h"
#include "CStringDlg.h"
#include "CTransparentListBox.h"
#include "EditedButton.h"
#include "FunctionCatalogue.h"
#include "FunctionMenu.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "WideText.h"

using namespace orvane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
const QString kSetFunctionPicture = QStringLiteral("/central/btn_02_17.png");
const QString kMainPicture = QStringLiteral("/BMP/Main.png");

// Panel codes that open a panel of their own.
constexpr int kBasicSettingsCode = -1;
constexpr int kFirstMacroEditorCode = 1;
constexpr int kLastMacroEditorCode = 8;
constexpr int kStringCode = 9;
constexpr int kProfileChoiceCode = 11;

}  // namespace

CButtonListDlg::CButtonListDlg(QWidget* mainWindow, const PackedPicture& mainBackground)
    : CSkinDialog(mainWindow, SkinKind::ChildPanel), m_mainWindow(mainWindow) {
    // The background comes first because the panel and its title take their width from it.
    LoadBackground(QStringLiteral("/central/List1.png"), &mainBackground, kPosition);
    move(kPosition);
    resize(BackgroundSize().width(), kHeight);
    const int w = BackgroundSize().width();

    SetupSkinButton(this, AddButton(kSetFunction), QStringLiteral("Str_Setting"), kSetFunctionPicture,
                    kSetFunctionPicture, kWhite, kRestingText, kRestingText, CButtonST::kTextCentre, 10, 220, 0, 0);
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_ButtonListTitle"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, w, 15);
    AddButton(kHidden1)->hide();
    AddButton(kHidden2)->hide();
    CTransparentListBox* rows = AddList(kList, QRect(10, 25, 180, 200));
    rows->SetColor(kRestingText, kWhite, kBlack);
    rows->SetMode(1);
    connect(rows, &CTransparentListBox::selectionChanged, this, [this] { OnSelChange(); });
    // a screen reader says which button a row is for as well as its function
    rows->SetRowNamer([](int row, const QString& text) {
        if (row == 0) return text;
        // The number goes in before the text, so a "%d" inside the function's own text stays as it
        // is.
        return SkinText(QStringLiteral("Str_ButtonRow"))
            .replace(QStringLiteral("%d"), QString::number(row))
            .replace(QStringLiteral("%s"), text);
    });
    OnCommand(kSetFunction, [this] { OnSetFunction(); });
    // Needs the list and the Set Function button in place: it ends in OnSelChange, which uses
    // both.
    FillButtonList();
}

void CButtonListDlg::FillButtonList() {
    CTransparentListBox* rows = list(kList);
    const int selected = rows->GetCurSel();
    rows->ResetContent();
    rows->AddString(SkinText(QStringLiteral("Str_BasicSetting")));
    for (const ButtonHeader& button : EditedProfileButtons()) rows->AddString(KeyText(ListTextKey(button)));
    // The selection survives a refill while its row still exists. With row 6 selected and only 4
    // buttons now, there are 5 rows, so row 0 is taken instead.
    rows->SetCurSel(selected >= 0 && selected < rows->GetCount() ? selected : 0);
    OnSelChange();
}

// Hides the four panels before opening one, so that no two of them show together. A code that
// matches none of the cases, such as 10, leaves them all hidden.
void CButtonListDlg::ShowFunctionPanel(int code) {
    ChildPanels& panels = Selection::Current().Panels;
    for (QWidget* panel : std::initializer_list<QWidget*>{panels.KeyboardFunList, panels.SelectProfile,
                                                          panels.BasicInfo, panels.String})
        if (panel) panel->hide();
    if (code == kBasicSettingsCode && panels.BasicInfo) {
        panels.BasicInfo->ShowValues();
    } else if (code >= kFirstMacroEditorCode && code <= kLastMacroEditorCode && panels.KeyboardFunList) {
        panels.KeyboardFunList->ShowForButton();
    } else if (code == kStringCode && panels.String) {
        panels.String->ShowForButton();
    } else if (code == kProfileChoiceCode && panels.SelectProfile) {
        panels.SelectProfile->ShowForButton();
    }
}

void CButtonListDlg::OnSelChange() {
    const int row = list(kList)->GetCurSel();
    // FillButtonList calls this directly and the list's signal calls it too; a row already handled
    // is not handled twice.
    if (row == m_nSelectedRow || row < 0) return;
    m_nSelectedRow = row;
    Selection::Current().CurrentButton = row - 1;
    if (row == 0) {
        button(kSetFunction)->hide();
        if (CBitmapDlg* picture = Selection::Current().Panels.Picture) picture->ShowPicture(kMainPicture);
        ShowFunctionPanel(kBasicSettingsCode);
        return;
    }
    button(kSetFunction)->show();
    ShowButtonPicture(row - 1);
    const ButtonHeader* edited = EditedButton();
    ShowFunctionPanel(edited ? PanelCode(*edited) : kNoPanel);
}

void CButtonListDlg::ShowButtonPicture(int button) {
    CBitmapDlg* picture = Selection::Current().Panels.Picture;
    const DeviceRecord* record = Selection::Current().Record();
    // The button must not be negative, which the caller's row - 1 ensures; an index beyond
    // ButtonNum leaves the picture as it was.
    if (!picture || !record || button >= record->Description().ButtonNum) return;
    const ButtonDesc& desc = Buttons(record->Description())[button];
    picture->ShowPicture(QString::fromStdU16String(WideFromField(desc.Bitmap, std::size(desc.Bitmap))));
}

void CButtonListDlg::OnSetFunction() {
    int entry = -1;
    {
        CFunListDlg menu(m_mainWindow);
        if (menu.exec() == QDialog::Accepted) entry = menu.m_nChosen;
    }
    // Read only after the menu has closed, because exec runs an event loop of its own meanwhile.
    const int current = Selection::Current().CurrentButton;
    const std::span<ButtonHeader> buttons = EditedProfileButtons();
    // Set Function shows only while a button row is selected
    if (entry < 0 || current < 0 || size_t(current) >= buttons.size()) return;
    if (const auto refusal = MenuAssignmentRefusal(buttons, current, entry)) {
        CMessageDlg::Show(m_mainWindow, 0, QStringOf(*refusal));
        return;
    }
    const std::optional<ButtonHeader> assigned = ButtonForMenuEntry(buttons[size_t(current)], entry);
    if (!assigned) return;
    buttons[size_t(current)] = *assigned;

    CTransparentListBox* rows = list(kList);
    // Inserting comes before deleting: for button 0 the new text goes in at row 1, which moves the
    // old one to row 2, where it is deleted.
    rows->InsertString(current + 1, KeyText(MenuEntryKey(entry)));
    rows->DeleteString(current + 2);
    rows->SetCurSel(m_nSelectedRow);
    // The selected row is still the same, so OnSelChange would return early; the panel is opened
    // from here, with the menu entry serving as the panel code.
    ShowFunctionPanel(entry);
}
