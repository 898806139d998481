// The rules by which the mouse's profile follows the application in focus, as
// Follow.ini holds them: the list in order, adding, changing, removing and
// moving rules, Otherwise, and picking the application in focus after a short
// countdown. Every change is written at once; the follower takes it from there.
// Lines the follower skips are listed after the rules as orvanectl rules names
// them, and the list follows changes made to the file by other programs.
// One line says whether the follower runs, with the action that changes it;
// a toggle turns the desktop's notifications of a rule's switch on and off.
// A rule and Otherwise may name a profile of the profile library, chosen in
// its dialog; an Otherwise naming one the library lacks is shown struck out.
// Steam's installed games are offered by name for a rule of their own.
#pragma once

#include <QTimer>
#include <memory>

#include "FileChangeWatcher.h"

class QSocketNotifier;

#include "ApplicationRulesModel.h"
#include "CButtonST.h"
#include "CSkinDialog.h"
#include "FollowerStateLine.h"

class CApplicationRulesDlg : public CSkinDialog {
    Q_OBJECT
public:
    enum Control {
        kTitle = 1007,
        kList = 1010,
        kPatternLabel = 1011,
        kPattern = 1012,
        kClose = 1018,
        kPick = 1201,
        kProfileLabel = 1202,
        kAdd = 1203,
        kChange = 1204,
        kRemove = 1205,
        kMoveUp = 1206,
        kMoveDown = 1207,
        kOtherwiseLabel = 1208,
        kStatus = 1209,
        kFirstProfile = 1210,  // one per profile
        kKeep = 1220,
        kFirstOtherwise = 1221,  // one per profile
        kFollowerState = 1230,
        kFollowerAction = 1231,
        kNotify = 1232,          // notifications of a rule's switch, on or off
        kLibraryProfile = 1233,  // a rule's profile from the profile library
        kSteamGames = 1234,
        kOtherwiseLibrary = 1235,  // Otherwise's profile from the profile library
    };
    static constexpr int kPickSeconds = 5;

    // `owner` is the window it opens over (the advanced settings or the main window).
    explicit CApplicationRulesDlg(QWidget* owner);
    ~CApplicationRulesDlg() override;

    int DoModal() { return exec(); }
    orvane::ApplicationRulesModel& Model() { return *m_model; }

    void OnPick();
    // Offers the games Steam has installed and adds the rule for the one chosen.
    void OnSteamGames();

private:
    void OnEscape() override { reject(); }
    // Enter in the pattern's field adds the rule typed.
    void OnEnter() override { button(kAdd)->click(); }

    void SetupControls();
    // Reads the file again when another program changed it.
    void WatchFile();
    void FillList();
    void ShowOtherwise();
    // The Otherwise line's library choice: the name it gives, or the caption.
    void ShowOtherwiseLibrary();
    void CheckProfile(int profile);
    orvane::RuleTarget ChosenProfile() const;
    // Opens the profile library, whose chosen name becomes the rule's profile.
    void OnLibrary();
    void CheckLibrary(const QString& name);
    // Otherwise takes the library profile chosen in the library's dialog.
    void OnOtherwiseLibrary();
    // The name chosen in the library's dialog, or empty when none was chosen.
    QString ChooseLibraryProfile();
    // Whether the library lacks `name`; false when no mouse tells which library.
    bool LibraryLacks(const std::string& name) const;
    void OnSelect();
    // Adds the typed pattern, or changes the selected rule to it.
    void OnTypedRule(bool add);
    // Shows why a change was not made, when it was not.
    void Report(const std::string& problem);
    void OnPickTick();
    void ShowFollower();
    void ToggleNotify();

    std::unique_ptr<orvane::ApplicationRulesModel> m_model;
    std::unique_ptr<orvane::FileChangeWatcher> m_watcher;
    std::unique_ptr<QSocketNotifier> m_fileNotifier;  // goes before the watcher's descriptor
    orvane::FollowerStateLine m_follower;
    QTimer m_pickTimer;
    int m_nPickLeft = 0;
    QString m_library;  // the library profile last chosen for a rule
};
