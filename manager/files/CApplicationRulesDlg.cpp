/*
 * Shows the rules model in a popup and turns the controls into calls on it. A change returns a
 * problem text or nothing, and Report redraws the list and the Otherwise row before it shows the
 * problem. A change of the file from outside comes back through the watcher: reload, FillList,
 * ShowOtherwise. The profile for a typed rule exists only in the controls and m_library until
 * ChosenProfile reads it. SetupControls has to run before the other steps of the constructor,
 * since they look the controls up by id.
 */
#include "CApplicationRulesDlg.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <iostream>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CMessageDlg.h"
#include "CProfileLibraryDlg.h"
#include "CSteamGameDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "FocusedApplication.h"
#include "FollowMarker.h"
#include "ManagerWindow.h"
#include "PrintableText.h"
#include "ProfileLibrary.h"
#include "RuleListText.h"
#include "RulesDialogControls.h"
#include "RulesDialogSkin.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "StartupContext.h"
#include "SteamGames.h"

using namespace orvane;

using namespace orvane::rules_skin;

namespace {

const QString kKeepLit = QStringLiteral("/central/rules_01_06.png");
const QString kKeepResting = QStringLiteral("/central/rules_02_06.png");
// A skipped line's message takes no more rows of the list than this.
constexpr int kRowsPerSkippedLine = 3;

// The number replaces %d as plain text, not through a format call, so a translation without %d is
// simply shown as it is.
QString CountdownText(int seconds) {
    return SkinText(QStringLiteral("Str_PickCountdown"))
        .replace(QStringLiteral("%d"), QString::number(seconds));
}

// 0 without a device: the model then has no profiles and the loops over the number buttons do
// nothing.
int ProfileCount() {
    const DeviceRecord* record = Selection::Current().Record();
    return record ? record->ProfileNum() : 0;
}

// A library profile's name on a choice button, shortened to its width; the tip tells it whole.
void ShowNameOn(CButtonST* button, const QString& name) {
    // Eight pixels of the width are kept free around the text, so a button 100 wide elides the
    // name at 92.
    button->setText(button->fontMetrics().elidedText(name, Qt::ElideRight, button->width() - 8));
    button->setToolTip(name);
}

}  // namespace

// The model reads the file in its own constructor, so the rows are there before the first
// FillList. The profile count is taken once, here; it decides how many number buttons are created,
// and later loops over them use the same count.
CApplicationRulesDlg::CApplicationRulesDlg(QWidget* owner)
    : CSkinDialog(owner, SkinKind::Popup),
      m_model(std::make_unique<ApplicationRulesModel>(UserDataFolder(), ProfileCount())),
      m_follower(QDBusConnection::sessionBus(),
                 QFile::encodeName(StartupContext::Current().ProgramFolder).toStdString()) {
    setWindowTitle(SkinText(QStringLiteral("Str_ApplicationProfiles")));
    LoadBackground(QStringLiteral("/central/rules_bg.png"));
    SetupControls();
    PlaceCentredUpperThird();
    FillList();
    ShowOtherwise();
    // Profile 1 starts out checked, so a rule typed before any row is selected already has a
    // target.
    CheckProfile(1);
    WatchFile();
    ShowFollower();
    connect(&m_follower, &FollowerStateLine::Changed, this, [this] { ShowFollower(); });
    connect(&m_follower, &FollowerStateLine::CannotStart, this, [this](const QString& reason) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_FollowerCannotStart"), reason);
    });
    connect(&m_follower, &FollowerStateLine::CannotEnable, this, [this](const QString& reason) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_GnomeExtensionNotEnabled"), reason);
    });
    // One tick is one second, the unit m_nPickLeft counts in.
    m_pickTimer.setInterval(1000);
    connect(&m_pickTimer, &QTimer::timeout, this, [this] { OnPickTick(); });
}

// Defined here, where the types held by the smart pointers are complete, as deleting them
// requires.
CApplicationRulesDlg::~CApplicationRulesDlg() = default;

void CApplicationRulesDlg::SetupControls() {
    const int w = BackgroundSize().width();
    AddCaption(*this, kTitle, "Str_ApplicationProfiles", 0, 10, w, CButtonST::kTextCentre);
    AddCaption(*this, kPatternLabel, "Str_RulePattern", 16, 240, 90, CButtonST::kTextLeft);
    AddCaption(*this, kProfileLabel, "Str_Profile", 16, 272, 90, CButtonST::kTextLeft);
    AddCaption(*this, kOtherwiseLabel, "Str_Otherwise", 16, 336, 90, CButtonST::kTextLeft);
    // Shares its place with the follower caption, which covers y 357 to 386. The two must not show
    // text together, so OnPick hides the follower's while the countdown runs.
    AddCaption(*this, kStatus, "", 16, 364, w - 32, CButtonST::kTextCentre);
    // two lines high between the Otherwise row and the rule below it: what the
    // desktop lacks takes more than one
    AddCaption(*this, kFollowerState, "", 16, 357, 300, CButtonST::kTextLeft)->resize(300, 30);

    CTransparentListBox* rules = AddItemList(*this, kList, "Str_ApplicationProfiles");
    connect(rules, &CTransparentListBox::selectionChanged, this, [this] { OnSelect(); });
    AddTextField(*this, kPattern, "Str_RulePattern");

    AddCommands(*this, {
                           {kMoveUp, "Str_MoveUp", 322, 44},
                           {kMoveDown, "Str_MoveDown", 322, 70},
                           {kRemove, "Str_RemoveRule", 322, 96},
                           {kSteamGames, "Str_SteamGames", 322, 122},
                           {kPick, "Str_PickApplication", 322, 240},
                           {kAdd, "Str_AddRule", 322, 272},
                           {kChange, "Str_ChangeRule", 322, 298},
                           {kFollowerAction, "Str_FollowerStart", 322, 362},
                           {kClose, "Str_OK", (w - 124) / 2, 392},
                       });

    constexpr int kOtherwiseNumbersX = 202;
    const QString profileName = SkinText(QStringLiteral("Str_Profile"));
    const QString otherwiseName = SkinText(QStringLiteral("Str_Otherwise"));
    // Both rows of number buttons use base + p - 1 as the id, so profile 3 has kFirstProfile + 2
    // and stands two pitches right of the first. Each base needs as many free ids after it as
    // there are profiles.
    for (int p = 1; p <= m_model->ProfileCount(); ++p) {
        const QString number = QString::number(p);
        AddNumberButton(*this, kFirstProfile + p - 1, p, 108 + kNumberPitch * (p - 1), 272,
                        profileName + QLatin1Char(' ') + number);
        // p is captured by value, since the loop variable is gone by the time the button is
        // pressed.
        OnCommand(kFirstProfile + p - 1, [this, p] { CheckProfile(p); });

        AddNumberButton(*this, kFirstOtherwise + p - 1, p, kOtherwiseNumbersX + kNumberPitch * (p - 1), 336,
                        otherwiseName + QLatin1String(": ") + profileName + QLatin1Char(' ') + number);
        OnCommand(kFirstOtherwise + p - 1, [this, p] { Report(m_model->SetOtherwise(p)); });
    }
    CButtonST* notify = AddButton(kNotify, true);
    SetupSkinButton(this, notify, QStringLiteral("Str_Notifications"), kCommandLit, kCommandResting, kWhite,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 16, 392, 0, 0);
    notify->setAccessibleName(SkinText(QStringLiteral("Str_TrayNotify")));
    // The marker file holds the setting, not the button: its presence is read here and again after
    // each toggle.
    notify->SetCheck(FollowMarker(UserDataFolder() / kFollowNotifyFileName).Present());
    OnCommand(kNotify, [this] { ToggleNotify(); });

    CButtonST* library = AddButton(kLibraryProfile, true);
    SetupSkinButton(this, library, QStringLiteral("Str_LibraryProfile"), kKeepLit, kKeepResting, kWhite,
                    kRestingText, kRestingText, CButtonST::kTextCentre, 108, 304, 0, 0);
    library->setAccessibleName(profileName + QLatin1String(": ") +
                               SkinText(QStringLiteral("Str_ProfileLibrary")));
    // Without a record there is no library to open, and ChooseLibraryProfile would return an empty
    // name.
    library->setVisible(Selection::Current().Record() != nullptr);
    OnCommand(kLibraryProfile, [this] { OnLibrary(); });

    CButtonST* keep = AddButton(kKeep, true);
    SetupSkinButton(this, keep, QStringLiteral("Str_Keep"), kKeepLit, kKeepResting, kWhite, kRestingText,
                    kRestingText, CButtonST::kTextCentre, 108, 336, 0, 0);
    keep->setAccessibleName(otherwiseName + QLatin1String(": ") + SkinText(QStringLiteral("Str_Keep")));
    OnCommand(kKeep, [this] { Report(m_model->SetOtherwise(std::nullopt)); });

    // after the last profile number, as far from it as Keep is from the first
    const int otherwiseLibraryX = kOtherwiseNumbersX + kNumberPitch * m_model->ProfileCount() + 2;
    CButtonST* otherwiseLibrary = AddButton(kOtherwiseLibrary, true);
    SetupSkinButton(this, otherwiseLibrary, QStringLiteral("Str_LibraryProfile"), kKeepLit, kKeepResting,
                    kWhite, kRestingText, kRestingText, CButtonST::kTextCentre, otherwiseLibraryX, 336, 0, 0);
    OnCommand(kOtherwiseLibrary, [this] { OnOtherwiseLibrary(); });

    // Add and Change share one handler, and the flag tells them apart: true makes a new rule,
    // false rewrites the selected one.
    OnCommand(kAdd, [this] { OnTypedRule(true); });
    OnCommand(kChange, [this] { OnTypedRule(false); });
    OnCommand(kRemove, [this] { Report(m_model->RemoveSelected()); });
    OnCommand(kMoveUp, [this] { Report(m_model->MoveSelected(-1)); });
    OnCommand(kMoveDown, [this] { Report(m_model->MoveSelected(1)); });
    OnCommand(kPick, [this] { OnPick(); });
    OnCommand(kSteamGames, [this] { OnSteamGames(); });
    OnCommand(kFollowerAction, [this] { m_follower.Act(); });
    OnCommand(kClose, [this] { reject(); });
}

void CApplicationRulesDlg::WatchFile() {
    std::string error;
    m_watcher = FileChangeWatcher::Watch(m_model->Path(), error);
    // A failed watch is not fatal: the dialog goes on without a notifier, and its own changes
    // still read the file again through the model.
    if (!m_watcher) {
        std::cerr << "Orvane2: " << error << "; the rules shown are not read again" << std::endl;
        return;
    }
    // The notifier works on the watcher's descriptor without owning it, so the watcher has to stay
    // alive as long as the notifier does.
    m_fileNotifier = std::make_unique<QSocketNotifier>(m_watcher->Descriptor(), QSocketNotifier::Read);
    connect(m_fileNotifier.get(), &QSocketNotifier::activated, this, [this] {
        // A wake-up that brings no change for the rules leaves the rows as they are.
        if (!m_watcher->TakeChanges()) return;
        m_model->Reload();
        FillList();
        ShowOtherwise();
    });
}

// Works in passes because the columns depend on each other: the widest profile text is measured
// first, then the patterns are shortened to the room left and padded to one width, and only then
// are rows added. The rules come first and the skipped lines after them, so a rule's row in the
// list equals its index in the model. OnSelect and the SetCurSel at the end rely on that.
void CApplicationRulesDlg::FillList() {
    CTransparentListBox* rules = list(kList);
    rules->ResetContent();
    const QFontMetrics metrics = rules->fontMetrics();
    // the room a row's text has: the list's width but its indent and the text's shadow
    const int room = rules->width() - CTransparentListBox::kTextIndent - CTransparentListBox::kShadowOffset;
    const QString profile = SkinText(QStringLiteral("Str_Profile")) + QLatin1Char(' ');
    QStringList profiles;
    int profileWidth = 0;
    for (const ApplicationRulesModel::Row& row : m_model->Rows()) {
        // a rule written by orvanectl may name a library profile
        profiles << (row.library.empty() ? profile + QString::number(row.profile)
                                         : QString::fromStdString(row.library));
        profileWidth = std::max(profileWidth, StopAfter(profiles.back(), metrics));
    }
    // a long pattern is shortened, so that the profile stays in view
    QStringList patterns;
    for (const ApplicationRulesModel::Row& row : m_model->Rows())
        patterns << ElidedBeforeColumn(QString::fromStdString(row.pattern), room, profileWidth, metrics);
    const QStringList padded = PaddedToOneColumn(patterns, metrics);
    const auto add = [&](const QString& shown, const QString& whole, bool enabled) {
        // The height is taken from the first text of each fill, while the list is still empty.
        if (rules->GetCount() == 0) rules->SetItemHeight(rules->MeasureItemHeight(shown));
        const int index = rules->AddString(shown);
        rules->EnableItem(index, enabled);
        rules->SetItemToolTip(index, whole);
    };
    for (qsizetype i = 0; i < padded.size(); ++i) {
        // The tip holds the full pattern only when the shown one was shortened; otherwise it is
        // empty.
        const QString pattern = QString::fromStdString(m_model->Rows()[size_t(i)].pattern);
        add(padded[i] + profiles[i], pattern == patterns[i] ? QString() : pattern, true);
    }
    // the lines the follower skips, as orvanectl rules names them, each on a few
    // rows of its own that cannot be chosen; a screen reader hears it whole
    QStringList names;
    // names.size() is the index of the rule being named, because the text is built before it is
    // appended: the first rule takes profiles[0], the second profiles[1].
    for (const ApplicationRulesModel::Row& row : m_model->Rows())
        names << QString::fromStdString(row.pattern) + QLatin1Char(' ') + profiles[names.size()];
    for (const ApplicationRulesModel::SkippedLine& line : m_model->Skipped()) {
        const QString named = QString::fromStdString(line.named);
        const QStringList wrapped = WrappedToRows(named, room, kRowsPerSkippedLine, rules->font());
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            add(wrapped[i], QString::fromStdString(line.whole), false);
            // One name per list row keeps the indexes in step. A message wrapped to two rows is
            // named whole on the first and by its own piece on the second.
            names << (i == 0 ? named : wrapped[i]);
        }
    }
    // The names are captured by copy, since the list calls the function after this method has
    // returned.
    rules->SetRowNamer([names](int index, const QString& text) {
        return index >= 0 && index < names.size() ? names[index] : text;
    });
    rules->SetCurSel(m_model->Selected());
    rules->update();
}

void CApplicationRulesDlg::ShowOtherwise() {
    const std::optional<int> otherwise = m_model->Otherwise();
    // an unreadable Otherwise line leaves every choice open: the list names the line
    button(kKeep)->SetCheck(!otherwise && !m_model->OtherwiseUnreadable());
    // An empty optional equals no number, and the 0 that stands for a library profile matches none
    // either, because p starts at 1. In both cases the whole number row is unchecked.
    for (int p = 1; p <= m_model->ProfileCount(); ++p)
        button(kFirstOtherwise + p - 1)->SetCheck(otherwise == p);
    ShowOtherwiseLibrary();
}

void CApplicationRulesDlg::ShowOtherwiseLibrary() {
    const QString otherwiseName = SkinText(QStringLiteral("Str_Otherwise")) + QLatin1String(": ");
    const std::string& name = m_model->OtherwiseLibrary();
    CButtonST* library = button(kOtherwiseLibrary);
    // without a mouse there is no library to choose from, but a name the file gives still shows
    library->setVisible(Selection::Current().Record() != nullptr || !name.empty());
    library->SetCheck(!name.empty());
    // The library is consulted only when the file gives a name, so an empty one never counts as
    // lacking.
    const bool lacking = !name.empty() && LibraryLacks(name);
    QFont font = library->font();
    // Set on each call, not just when the name is lacking, so that the strike-out goes away once
    // the name is found again.
    font.setStrikeOut(lacking);
    library->setFont(font);
    // the follower's words for a name the library lacks
    library->setAccessibleDescription(
        lacking ? QString::fromStdString("there is no library profile " + PrintableQuoted(name)) : QString());
    if (name.empty()) {
        library->setText(SkinText(QStringLiteral("Str_LibraryProfile")));
        library->setToolTip({});
        library->setAccessibleName(otherwiseName + SkinText(QStringLiteral("Str_ProfileLibrary")));
        return;
    }
    const QString shown = QString::fromStdString(name);
    ShowNameOn(library, shown);
    // Has to follow ShowNameOn, which sets the tip to the bare name; this adds the reason on a
    // second line.
    if (lacking) library->setToolTip(shown + QLatin1Char('\n') + library->accessibleDescription());
    library->setAccessibleName(otherwiseName + shown);
}

// Answers false without a device, as there is no library to look in, so the name is then not
// struck out. The library is opened anew on each call, by the device's ids and its button count.
bool CApplicationRulesDlg::LibraryLacks(const std::string& name) const {
    const DeviceRecord* record = Selection::Current().Record();
    if (!record) return false;
    const ProfileLibrary library = ProfileLibrary::InDataFolder(UserDataFolder(), record->VendorID,
                                                                record->ProductID, record->ButtonNum());
    return library.List().Find(name) == nullptr;
}

// Keeps the number buttons and the library button to one choice. A profile of 0 matches no number
// and so clears the whole row. m_library keeps its name, which lets OnLibrary tell whether a
// library profile was chosen earlier.
void CApplicationRulesDlg::CheckProfile(int profile) {
    for (int p = 1; p <= m_model->ProfileCount(); ++p) button(kFirstProfile + p - 1)->SetCheck(p == profile);
    button(kLibraryProfile)->SetCheck(false);
}

void CApplicationRulesDlg::CheckLibrary(const QString& name) {
    // Must come first, because CheckProfile also unchecks the library button, which is checked
    // again at the end.
    CheckProfile(0);
    m_library = name;
    CButtonST* library = button(kLibraryProfile);
    ShowNameOn(library, name);
    library->setAccessibleName(SkinText(QStringLiteral("Str_Profile")) + QLatin1String(": ") + name);
    library->SetCheck(true);
}

// A target is either a number or a name: a checked library button gives {0, name}, a checked
// button 3 gives {3, empty}. With nothing checked the result is a default RuleTarget, and it is up
// to the model's call to accept or refuse it.
RuleTarget CApplicationRulesDlg::ChosenProfile() const {
    if (button(kLibraryProfile)->GetCheck()) return {0, m_library.toStdString()};
    for (int p = 1; p <= m_model->ProfileCount(); ++p)
        if (button(kFirstProfile + p - 1)->GetCheck()) return {p, {}};
    return {};
}

void CApplicationRulesDlg::OnLibrary() {
    // the choice stays as it was unless a library profile is chosen
    bool numberChosen = false;
    for (int p = 1; p <= m_model->ProfileCount(); ++p)
        numberChosen |= button(kFirstProfile + p - 1)->GetCheck();
    // Worked out from the number buttons and not from this button's own check, which the click may
    // have changed. With number 2 checked the library button is cleared; with no number checked
    // and a name in m_library it is checked again.
    button(kLibraryProfile)->SetCheck(!numberChosen && !m_library.isEmpty());
    const QString chosen = ChooseLibraryProfile();
    if (!chosen.isEmpty()) CheckLibrary(chosen);
}

void CApplicationRulesDlg::OnOtherwiseLibrary() {
    // the line shows the file until a library profile is chosen
    ShowOtherwise();
    const QString chosen = ChooseLibraryProfile();
    // Report redraws the Otherwise row itself, so only the cancelled choice needs its own
    // ShowOtherwise.
    if (!chosen.isEmpty())
        Report(m_model->SetOtherwise(RuleTarget{0, chosen.toStdString()}));
    else
        ShowOtherwise();  // the library's dialog may have renamed or removed the profile the line names
}

// An empty name means that there is no device or that the dialog was cancelled; both callers then
// leave the present choice alone.
QString CApplicationRulesDlg::ChooseLibraryProfile() {
    DeviceRecord* record = Selection::Current().Record();
    if (!record) return {};
    CProfileLibraryDlg library(this, *record, true);
    return library.DoModal() == QDialog::Accepted ? library.ChosenName() : QString();
}

void CApplicationRulesDlg::OnSelect() {
    // Select turns an index outside the rules into -1. The pattern field and the profile choice
    // then keep what they hold.
    m_model->Select(list(kList)->GetCurSel());
    if (m_model->Selected() < 0) return;
    const ApplicationRulesModel::Row& row = m_model->Rows()[size_t(m_model->Selected())];
    edit(kPattern)->setText(QString::fromStdString(row.pattern));
    if (row.library.empty())
        CheckProfile(row.profile);
    else
        CheckLibrary(QString::fromStdString(row.library));
}

void CApplicationRulesDlg::OnTypedRule(bool add) {
    // Trimmed first, so a pattern of blanks alone counts as empty and never reaches the model.
    const std::string pattern = edit(kPattern)->text().trimmed().toStdString();
    if (pattern.empty()) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_RulePatternEmpty"));
        return;
    }
    // With no rule selected, ChangeSelected answers with a problem text, which Report shows like
    // any other refusal.
    Report(add ? m_model->Add(pattern, ChosenProfile()) : m_model->ChangeSelected(pattern, ChosenProfile()));
}

// The redraw comes before the message: the model has already read the file again, and the message
// box is modal, so the list behind it shows the current rules while the user reads why the change
// was refused.
void CApplicationRulesDlg::Report(const std::string& problem) {
    FillList();
    ShowOtherwise();
    if (!problem.empty())
        CMessageDlg::Show(this, 0, QStringLiteral("Str_RuleRefused"), QString::fromStdString(problem));
}

void CApplicationRulesDlg::OnPick() {
    // A second press during the countdown is ignored, so it neither restarts nor prolongs it.
    if (m_pickTimer.isActive()) return;
    m_nPickLeft = kPickSeconds;
    // the countdown has the follower's row meanwhile
    button(kFollowerState)->hide();
    button(kStatus)->setText(CountdownText(m_nPickLeft));
    m_pickTimer.start();
}

void CApplicationRulesDlg::OnPickTick() {
    // From 3 the ticks show 2 and then 1, and the third one goes on to read the focus. The
    // countdown gives the user time to bring the wanted window to the front.
    if (--m_nPickLeft > 0) {
        button(kStatus)->setText(CountdownText(m_nPickLeft));
        return;
    }
    // Stopped before anything modal can open: a message box runs an event loop, in which further
    // ticks would arrive and repeat the reading.
    m_pickTimer.stop();
    button(kStatus)->setText({});
    button(kFollowerState)->show();
    const std::string programFolder =
        QFile::encodeName(StartupContext::Current().ProgramFolder).toStdString();
    // The focus has to be read before the dialog is activated below, or the dialog itself would be
    // the window found.
    const FocusReading reading =
        ReadFocusedApplication(std::chrono::seconds(0), programFolder, [](const std::string&) {});
    const FocusIds& ids = reading.ids;
    // the dialog comes back to the front with what it found
    activateWindow();
    raise();
    // The manager's own window counts as nothing found, which covers a user who never left the
    // dialog. The check for empty also guards the front() below.
    if (ids.empty() || IsManagerWindow(ids)) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_PickNothing"), QString::fromStdString(reading.error));
        return;
    }
    // Only the field is filled; no rule is made until the user presses Add or Change.
    edit(kPattern)->setText(QString::fromStdString(RulePatternFor(ids.front())));
}

void CApplicationRulesDlg::OnSteamGames() {
    const std::filesystem::path home = QFile::encodeName(QDir::homePath()).toStdString();
    std::vector<SteamGame> games = SteamGames::Installed(
        SteamGames::InstallationsBelow(home),
        [](const std::string& warning) { std::cerr << "Orvane2: " << warning << std::endl; });
    // Checked before the list is moved into the chooser, which would leave nothing here to test.
    if (games.empty()) {
        CMessageDlg::Show(this, 0, QStringLiteral("Str_SteamNoGames"));
        return;
    }
    CSteamGameDlg chooser(this, std::move(games));
    if (chooser.DoModal() != QDialog::Accepted || !chooser.Chosen()) return;
    // The game's window id goes through the pattern field, so the rule is made just like a typed
    // one, with the profile checked at that moment as its target.
    edit(kPattern)->setText(QString::fromStdString(chooser.Chosen()->WindowId()));
    OnTypedRule(true);
}

void CApplicationRulesDlg::ShowFollower() {
    const QString lackKey = m_follower.LackKey();
    QString state = SkinText(m_follower.TextKey());
    // The state text has a %s for what the desktop lacks: with a lack of "X", "needs %s" reads
    // "needs X". Without a lack the text is used as it is.
    if (!lackKey.isEmpty()) state.replace(QStringLiteral("%s"), SkinText(lackKey));
    const QString actionKey = m_follower.ActionKey();
    const QString action = actionKey.isEmpty() ? QString() : SkinText(actionKey);
    // at most the caption's two lines, a lack's end cut rather than its middle line
    CButtonST* line = button(kFollowerState);
    line->setText(WrappedToRows(state, line->width() - 8, 2, line->font()).join(QLatin1Char('\n')));
    // The accessible name takes the state before wrapping, so a screen reader gets it without the
    // cut or the line break.
    line->setAccessibleName(state);
    // the whole of a lack that is cut, and the follower's own words on it, which
    // name displays and other programs' words: never taken for markup
    line->setToolTip(lackKey.isEmpty()
                         ? QString()
                         : Qt::convertFromPlainText(state + QLatin1Char('\n') + m_follower.LackDetail()));
    button(kFollowerAction)->setText(action);
    button(kFollowerAction)->setAccessibleName(action);
    // A state that offers no action has an empty key: the button loses its text and is hidden.
    button(kFollowerAction)->setVisible(!actionKey.isEmpty());
}

void CApplicationRulesDlg::ToggleNotify() {
    const FollowMarker notify(UserDataFolder() / kFollowNotifyFileName);
    std::string error;
    if (!notify.Set(!notify.Present(), error))
        CMessageDlg::Show(this, 0, QStringLiteral("Str_NotifyRefused"), QString::fromStdString(error));
    // The check follows the marker as it is now, not the click, so a refused change leaves the
    // button showing the setting still in force.
    button(kNotify)->SetCheck(notify.Present());
}
