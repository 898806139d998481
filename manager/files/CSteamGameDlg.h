// The chooser of a game Steam has installed, by name, for a rule of its own:
// the list of games, the command that takes the chosen one, and Cancel.
#pragma once

#include <optional>
#include <vector>

#include "CSkinDialog.h"
#include "SteamGames.h"

class CSteamGameDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum Control { kTitle = 1007, kList = 1010, kChoose = 1018, kCancel = 1019 };

    // Offers `games` in their order; the owner is the rules dialog.
    CSteamGameDlg(QWidget* owner, std::vector<orvane::SteamGame> games);

    int DoModal() { return exec(); }
    // The game chosen when the dialog ended with the command; nothing otherwise.
    std::optional<orvane::SteamGame> Chosen() const { return m_chosen; }

private:
    void OnEscape() override { reject(); }
    void OnEnter() override { Choose(); }
    void Choose();

    std::vector<orvane::SteamGame> m_games;
    std::optional<orvane::SteamGame> m_chosen;
};
