/*
 * Fills the popup once, in the constructor: a background cut from the main window's picture, a
 * title, a close button and one list row per menu entry. The rows are added in entry order, so a
 * row's index is the entry number. A selection change copies that index into m_nChosen and ends
 * the dialog as accepted, and whoever opened it reads the field afterwards.
 */
#include "CFunListDlg.h"

#include "CButtonST.h"
#include "CTransparentListBox.h"
#include "EditedButton.h"
#include "FunctionMenu.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"

using namespace orvane;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int kCloseSize = 15;
}  // namespace

CFunListDlg::CFunListDlg(QWidget* mainWindow) : CSkinDialog(mainWindow, SkinKind::ComposedPopup) {
    const auto* main = qobject_cast<CSkinDialog*>(mainWindow);
    // The picture is composed at the same kOffset the window is moved to below; change one without
    // the other and the popup no longer matches what lies behind it.
    LoadBackground(QStringLiteral("/central/List1.png"), main ? &main->Background() : nullptr, kOffset);
    resize(BackgroundSize().width(), kHeight);
    if (mainWindow) move(mainWindow->frameGeometry().topLeft() + kOffset);
    const int w = BackgroundSize().width();

    SetupSkinButton(this, AddButton(kTitle), QStringLiteral("Str_FunctionListTitle"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextLeft, 0, 0, w - kCloseSize - 1, 15);
    SetupSkinButton(this, AddButton(kClose), QStringLiteral("Str_X"), {}, {}, kWhite, kRestingText, kRestingText,
                    CButtonST::kTextCentre, w - kCloseSize - 1, 0, kCloseSize, kCloseSize);
    OnCommand(kClose, [this] { reject(); });
    button(kClose)->setAccessibleName(SkinText(QStringLiteral("Str_Close")));

    CTransparentListBox* entries = AddList(kList, QRect(10, 25, 180, 280));
    entries->SetColor(kRestingText, kWhite, kBlack);
    entries->SetMode(1);
    for (int entry = 0; entry < kMenuEntryCount; ++entry) entries->AddString(KeyText(MenuEntryKey(entry)));
    connect(entries, &CTransparentListBox::selectionChanged, this, [this] { OnSelChange(); });
    // Enter before any pick then ends the menu as OK without an entry
    entries->setFocus();
}

void CFunListDlg::OnSelChange() {
    m_nChosen = list(kList)->GetCurSel();
    // A cleared selection (-1) leaves the menu open.
    if (m_nChosen != -1) accept();
}
