/*
 * Builds one numbered row per profile in the constructor and keeps the list in step with a single
 * byte, FunExt, of the button being edited. ShowForButton copies that byte into the list
 * selection; selectionChanged leads to OnSelChange, which copies the picked row back. Both look
 * the button up afresh through EditedButton, so no pointer is held between calls.
 */
#include "CSelectProfileDlg.h"

#include "CButtonST.h"
#include "CTransparentListBox.h"
#include "EditedButton.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"

using namespace orvane;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
}  // namespace

CSelectProfileDlg::CSelectProfileDlg(QWidget* mainWindow, const PackedPicture& mainBackground)
    : CSkinDialog(mainWindow, SkinKind::ChildPanel) {
    LoadBackground(QStringLiteral("/central/List2.png"), &mainBackground, kPosition);
    move(kPosition);
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_SetProfileTitle"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, BackgroundSize().width(), 15);
    CTransparentListBox* profiles = AddList(kList, QRect(10, 25, 200, 650));
    profiles->SetColor(kRestingText, kWhite, kBlack);
    profiles->SetMode(1);
    const QString profile = SkinText(QStringLiteral("Str_Profile"));
    const DeviceRecord* record = Selection::Current().Record();
    const int profileNum = record ? record->ProfileNum() : 0;
    // The text counts from 1 but the row index from 0: with three profiles, the row numbered 3
    // stores FunExt 2.
    for (int i = 1; i <= profileNum; ++i) profiles->AddString(QStringLiteral("%1 %2").arg(profile).arg(i));
    connect(profiles, &CTransparentListBox::selectionChanged, this, [this] { OnSelChange(); });
}

void CSelectProfileDlg::ShowForButton() {
    if (const ButtonHeader* button = EditedButton()) {
        CTransparentListBox* profiles = list(kList);
        // With three rows a stored 5 selects nothing; the byte itself stays 5 until a row is
        // picked, because OnSelChange ignores negative rows.
        profiles->SetCurSel(button->FunExt < profiles->GetCount() ? button->FunExt : -1);
    }
    show();
}

void CSelectProfileDlg::OnSelChange() {
    const int row = list(kList)->GetCurSel();
    ButtonHeader* button = EditedButton();
    if (!button || row < 0) return;
    button->FunExt = uint8_t(row);
}
