/*
 * Lays out the choices in one row and lets each press overwrite m_nChoice, so the last press
 * before OK counts. The caller reads m_nChoice after DoModal returns and has to handle 0, since OK
 * does not require a choice.
 */
#include "CChooseProfileIndexDlg.h"

#include <algorithm>

#include "CButtonST.h"
#include "PersonalLogo.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"

namespace {
constexpr uint32_t kCyan = 0xFFFF00;  // 0xBBGGRR
const QString kOkPicture = QStringLiteral("/central/btn_02_17.png");
}  // namespace

CChooseProfileIndexDlg::CChooseProfileIndexDlg(QWidget* owner, int profileCount)
    : CSkinDialog(owner, SkinKind::Popup) {
    LoadBackground(QStringLiteral("/central/setting_bg.png"));
    const int w = BackgroundSize().width();
    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_PersonalLogo"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 0, 24, w, 15);
    SetupSkinButton(this, AddButton(kMessage), QStringLiteral("Str_DownloadLogo"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 40, 60, w, 15);

    // A count of 7 gives five buttons and a negative one gives none. The limit also protects the
    // ids: five numbers use 1130 to 1134, and a sixth would take kAll's 1135.
    const int numbers = std::clamp(profileCount, 0, kNumbers);
    for (int i = 0; i < numbers; ++i) {
        SetupSkinButtonWithText(this, AddButton(kFirstNumber + i), QString::number(i + 1), {}, {}, kCyan,
                                kRestingText, kRestingText, CButtonST::kTextLeft, 50 + 30 * i, 90, 30, 15);
        OnCommand(kFirstNumber + i, [this, i] { m_nChoice = i + 1; });
    }
    // All follows the last number: with three at 50, 80 and 110 it stands at 140.
    SetupSkinButton(this, AddButton(kAll), QStringLiteral("Str_All"), {}, {}, kCyan, kRestingText,
                    kRestingText, CButtonST::kTextLeft, 50 + 30 * numbers, 90, 100, 15);
    OnCommand(kAll, [this] { m_nChoice = orvane::kAllProfiles; });
    SetupSkinButton(this, AddButton(kOk), QStringLiteral("Str_OK"), kOkPicture, kOkPicture, kHoverText,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 172, 176, 0, 0);
    // accept and reject are overridden to do nothing, so that Escape cannot close the dialog;
    // ending it therefore needs the base class's done.
    OnCommand(kOk, [this] { QDialog::done(QDialog::Accepted); });

    PlaceCentredUpperThird();
}
