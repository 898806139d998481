#include "CSteamGameDlg.h"

#include "CButtonST.h"
#include "CTransparentListBox.h"
#include "RulesDialogSkin.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"

using namespace orvane;
using namespace orvane::rules_skin;

CSteamGameDlg::CSteamGameDlg(QWidget* owner, std::vector<SteamGame> games)
    : CSkinDialog(owner, SkinKind::Popup), m_games(std::move(games)) {
    setWindowTitle(SkinText(QStringLiteral("Str_SteamGames")));
    LoadBackground(QStringLiteral("/central/rules_bg.png"));
    const int w = BackgroundSize().width();
    CButtonST* title = AddButton(kTitle);
    SetupSkinButton(this, title, QStringLiteral("Str_SteamGames"), {}, {}, kRestingText, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 0, 10, w, 20);
    title->setAccessibleName(SkinText(QStringLiteral("Str_SteamGames")));

    // the list fills the frame that the background draws
    CTransparentListBox* list = AddList(kList, QRect(20, 42, 290, 182));
    list->SetColor(kWhite, kSelectedText, kBlack);
    list->SetMode(1);
    list->setAccessibleName(SkinText(QStringLiteral("Str_SteamGames")));
    for (const SteamGame& game : m_games) {
        const QString name = QString::fromStdString(game.name);
        if (list->GetCount() == 0) list->SetItemHeight(list->MeasureItemHeight(name));
        list->SetItemToolTip(list->AddString(name), QString::fromStdString(game.WindowId()));
    }
    if (!m_games.empty()) list->SetCurSel(0);

    const struct {
        Control id;
        const char* key;
        int x;
    } commands[] = {{kChoose, "Str_AddRule", w / 2 - 132}, {kCancel, "Str_Cancel", w / 2 + 8}};
    for (const auto& c : commands) {
        CButtonST* command = AddButton(c.id);
        SetupSkinButton(this, command, QString::fromLatin1(c.key), kCommandLit, kCommandResting, kWhite,
                        kRestingText, kRestingText, CButtonST::kTextCentre, c.x, 392, 0, 0);
        command->setAccessibleName(SkinText(QString::fromLatin1(c.key)));
    }
    OnCommand(kChoose, [this] { Choose(); });
    OnCommand(kCancel, [this] { reject(); });
    PlaceCentredUpperThird();
}

void CSteamGameDlg::Choose() {
    const int row = list(kList)->GetCurSel();
    if (row < 0 || size_t(row) >= m_games.size()) return;
    m_chosen = m_games[size_t(row)];
    accept();
}
