/*
 * Drives the advanced settings of the main window: loading, saving and resetting configurations,
 * the language choice, and the dialog that edits the rules in Follow.ini. A test calls Open first,
 * which prepares the model's description, opens the window and empties the device log. It then
 * usually changes the X rate in the record's image, clicks a button, and compares the image, the
 * files on disk, the recorded message boxes and the log. A click that opens a modal dialog returns
 * only after that dialog closes, so the step that answers it must be queued in dialogSteps before
 * the click.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>

#include "CAdvancedSettingDlg.h"
#include "CApplicationRulesDlg.h"
#include "CBasicInfoDlg.h"
#include "CButtonST.h"
#include "CEditTrans.h"
#include "CFileDlg.h"
#include "CLanguageDlg.h"
#include "CSteamGameDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "Eventually.h"
#include "FollowRulesFile.h"
#include "ManagerFixture.h"
#include "Selection.h"

using namespace orvane;

namespace {

const QString kLongName(40, u'l');  // too long for a slot of the store's listings

class AdvancedSettings : public ManagerFixture {
protected:
    // Leaves the main window closed, because Open has to rewrite the model's description before
    // the window reads it.
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
    }

    // Opens the main window on the sample model, whose description offers the
    // firmware and logo commands as given.
    void Open(bool firmware = true, bool logos = true) {
        QFile description(ModelFolder() + QStringLiteral("/__DeviceInfo.xml"));
        ASSERT_TRUE(description.open(QIODevice::ReadWrite));
        QString text = QString::fromUtf8(description.readAll());
        // The pattern takes whatever value the attribute has, so the result does not depend on the
        // sample file: true gives UpdateFW="1" and false gives UpdateFW="0".
        text.replace(QRegularExpression(QStringLiteral("UpdateFW=\"[^\"]*\"")),
                     QStringLiteral("UpdateFW=\"%1\"").arg(int(firmware)));
        text.replace(QRegularExpression(QStringLiteral("DownloadBMP=\"[^\"]*\"")),
                     QStringLiteral("DownloadBMP=\"%1\"").arg(int(logos)));
        // Empties the file before writing, so that no tail of the old text is left behind when the
        // new text is shorter.
        description.resize(0);
        description.write(text.toUtf8());
        // Closing flushes the text to disk, which must happen before the window is opened on it.
        description.close();
        m_window = &OpenMainWindow();
        // Drops what opening the window logged, so that a later TakeLog shows only what the tested
        // command sent to the mouse.
        TakeLog();
    }

    // Returns a reference into the record's image, so assigning to it edits the profile without
    // telling any panel. Fetch it anew after a load instead of keeping it.
    uint8_t& XRate() {
        return ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(),
                               Selection::Current().CurrentProfile)
            ->X_Rate;
    }
    // The current profile's X rate in a file of the device folder; -1 when it does not load.
    int SavedXRate(const QString& fileName) {
        // Loads into a copy, so that looking at a file leaves the image being edited as it is. The
        // rate is an unsigned byte, so -1 cannot be mistaken for a stored one.
        std::vector<uint8_t> image = Record().Image;
        if (!Record().Store->LoadPelmarProfile(&Record().Description(), image.data(), Wide(fileName).c_str()))
            return -1;
        return ProfileHeaderOf(image.data(), Record().ButtonNum(), Selection::Current().CurrentProfile)
            ->X_Rate;
    }
    // Leaves the image at the saved rate. A test that wants to see a later load or save take
    // effect has to change the rate again afterwards.
    void SaveWithXRate(const QString& fileName, uint8_t rate) {
        XRate() = rate;
        ASSERT_TRUE(Record().SaveProfile(Wide(fileName)));
    }
    // An absent file gives no value and an empty one gives an empty string, so comparing the
    // results from before and after a command also shows that no file was created.
    std::optional<std::string> FileBytes(const QString& fileName) const {
        QFile file(ModelFolder() + QLatin1Char('/') + fileName);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll().toStdString();
    }
    std::string Boxes() const { return boxes.join(u' ').toStdString(); }
    QString ShownXValue() const {
        return Selection::Current().Panels.BasicInfo->button(CBasicInfoDlg::kXValue)->text();
    }

    // The next file chooser gets `typed` and its main button, or Cancel without a name.
    void Choose(const std::optional<QString>& typed) {
        // The step runs later, inside the click that opens the chooser, so it holds its own copy
        // of the name. Call this before RunCommand.
        dialogSteps.push_back([typed](QWidget* modal) {
            auto* chooser = qobject_cast<CFileDlg*>(modal);
            if (!chooser) {
                ADD_FAILURE() << "another dialog showed";
                // Closes the unexpected dialog as well as failing the test; left open, it would
                // keep the click that opened it from returning.
                return static_cast<QDialog*>(modal)->reject();
            }
            chooser->edit(CFileDlg::kName)->setText(typed.value_or(QString()));
            chooser->button(typed ? CFileDlg::kMain : CFileDlg::kCancel)->click();
        });
    }
    void RunCommand(int id) {
        // The settings dialog is built but not shown, since clicking its button is enough to run
        // the command. By the time this returns the command has finished, with any chooser or
        // message box it opened.
        CAdvancedSettingDlg settings(m_window);
        settings.button(id)->click();
    }

    static std::u16string Wide(const QString& text) { return text.toStdU16String(); }

    COrvane2Dlg* m_window = nullptr;
};

TEST_F(AdvancedSettings, AdvancedButtonOpensThemOverTheMainWindow) {
    Open();
    bool opened = false;
    QWidget* owner = nullptr;
    dialogSteps.push_back([&](QWidget* modal) {
        // The values are only recorded here and checked after the click, when the dialog has
        // closed and control is back in the test.
        owner = modal->parentWidget();
        auto* settings = qobject_cast<CAdvancedSettingDlg*>(modal);
        opened = settings != nullptr;
        if (settings) settings->button(CAdvancedSettingDlg::kClose)->click();
    });
    m_window->button(COrvane2Dlg::kAdvanced)->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(owner, m_window);
}

TEST_F(AdvancedSettings, ApplicationProfilesTurnNotificationsOfSwitchesOnAndOff) {
    Open();
    CApplicationRulesDlg rules(m_window);
    const QString marker = Folder() + QStringLiteral("/Follow.notify");
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kNotify)->GetCheck()) << "on by default";
    rules.button(CApplicationRulesDlg::kNotify)->click();
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kNotify)->GetCheck());
    // A second dialog finds the setting through the marker file and not through the first dialog's
    // button, which proves that the choice is kept on disk.
    CApplicationRulesDlg again(m_window);
    EXPECT_TRUE(again.button(CApplicationRulesDlg::kNotify)->GetCheck()) << "not kept";
    again.button(CApplicationRulesDlg::kNotify)->click();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(again.button(CApplicationRulesDlg::kNotify)->GetCheck());
}

TEST_F(AdvancedSettings, ApplicationProfilesWriteFollowIniAndRefuseABadPatternWithTheReason) {
    Open();
    CAdvancedSettingDlg settings(m_window);
    EXPECT_EQ(settings.button(CAdvancedSettingDlg::kApplicationRules)->pos(), QPoint(242, 100));
    CApplicationRulesDlg rules(&settings);
    EXPECT_EQ(rules.button(CApplicationRulesDlg::kAdd)->accessibleName(), QStringLiteral("Add"));
    EXPECT_EQ(rules.button(CApplicationRulesDlg::kFirstOtherwise + 1)->accessibleName(),
              QStringLiteral("Otherwise: Profile 2"));
    const QString followIni = Folder() + QStringLiteral("/Follow.ini");

    // The equals sign separates pattern and profile in a line of Follow.ini, so a pattern
    // containing one could not be read back. The refusal also must not leave a new file behind.
    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("a=b"));
    rules.button(CApplicationRulesDlg::kAdd)->click();
    EXPECT_EQ(Boxes(), "Str_RuleRefused");
    ASSERT_EQ(boxDetails.size(), 1);
    EXPECT_TRUE(boxDetails[0].contains(QStringLiteral("a pattern cannot hold '='")))
        << boxDetails[0].toStdString();
    EXPECT_FALSE(QFile::exists(followIni));

    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("steam_app_*"));
    // Buttons count from zero and profiles from one: the offset 2 picks profile 3, written as
    // "=3". In the same way kFirstOtherwise, at offset 0, writes Otherwise=1.
    rules.button(CApplicationRulesDlg::kFirstProfile + 2)->click();
    rules.button(CApplicationRulesDlg::kAdd)->click();
    rules.button(CApplicationRulesDlg::kFirstOtherwise)->click();
    // The boxes are not cleared after the refusal above, so finding the same single entry shows
    // that the accepted rule and the Otherwise choice raised no message.
    EXPECT_EQ(Boxes(), "Str_RuleRefused");
    ASSERT_EQ(rules.list(CApplicationRulesDlg::kList)->GetCount(), 1);
    EXPECT_EQ(rules.list(CApplicationRulesDlg::kList)->GetText(0), QStringLiteral("steam_app_*\tProfile 3"));
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kFirstOtherwise)->GetCheck());
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kKeep)->GetCheck());
    QFile file(followIni);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Only the end of the file is compared, which leaves room for other text ahead of the [Follow]
    // section.
    EXPECT_TRUE(text.endsWith("[Follow]\nOtherwise=1\n[Rules]\nsteam_app_*=3\n")) << text.toStdString();
}

// Steam's installed games are offered by name, and the one chosen gets a rule
// for the id Proton gives its windows, with the profile chosen; without a game
// the user is told so, and Cancel adds nothing.
TEST_F(AdvancedSettings, ApplicationProfilesOfferSteamGamesByNameAndWriteTheirRule) {
    Open();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The environment is shared by the whole process. The guard puts the real home back even when
    // a failed assertion leaves the test early.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
    CApplicationRulesDlg rules(m_window);
    const QString followIni = Folder() + QStringLiteral("/Follow.ini");
    EXPECT_EQ(rules.button(CApplicationRulesDlg::kSteamGames)->accessibleName(),
              QStringLiteral("Steam games"));
    // The new home holds no Steam folder yet, so a message box appears in place of the chooser and
    // no dialog step is queued.
    rules.button(CApplicationRulesDlg::kSteamGames)->click();
    EXPECT_EQ(Boxes(), "Str_SteamNoGames");

    const QString steamapps = home.path() + QStringLiteral("/.local/share/Steam/steamapps");
    ASSERT_TRUE(QDir().mkpath(steamapps));
    const auto manifest = [&](int appid, const char* name) {
        QFile file(steamapps + QStringLiteral("/appmanifest_%1.acf").arg(appid));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("\"AppState\"\n{\n\t\"appid\"\t\t\"%1\"\n\t\"name\"\t\t\"%2\"\n}\n")
                       .arg(appid)
                       .arg(QString::fromUtf8(name))
                       .toUtf8());
    };
    manifest(570, "Dota 2");
    manifest(1091500, "Cyberpunk 2077");
    QStringList offered;
    const auto choose = [&](int row, CSteamGameDlg::Control command) {
        // The row and command are copied because the step runs after choose has returned, while
        // offered is a reference to the test's own list, which outlives the click.
        dialogSteps.push_back([&offered, row, command](QWidget* modal) {
            auto* chooser = qobject_cast<CSteamGameDlg*>(modal);
            ASSERT_TRUE(chooser);
            CTransparentListBox* games = chooser->list(CSteamGameDlg::kList);
            offered.clear();
            for (int i = 0; i < games->GetCount(); ++i) offered << games->GetText(i);
            games->SelectByUser(row);
            chooser->button(command)->click();
        });
    };
    // A row is selected before Cancel is clicked, so the check below shows that selecting a game
    // alone writes nothing.
    choose(0, CSteamGameDlg::kCancel);
    rules.button(CApplicationRulesDlg::kSteamGames)->click();
    // The games are listed by name, not in the order their manifests were written. Row 1 is
    // therefore Dota 2, and choosing it below must give steam_app_570.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Cyberpunk 2077"), QStringLiteral("Dota 2")}));
    EXPECT_FALSE(QFile::exists(followIni)) << "Cancel added a rule";

    // The profile is taken from the rules dialog, so it has to be set before the game is chosen:
    // offset 2 makes the new rule end in "=3".
    rules.button(CApplicationRulesDlg::kFirstProfile + 2)->click();
    choose(1, CSteamGameDlg::kChoose);
    rules.button(CApplicationRulesDlg::kSteamGames)->click();
    EXPECT_EQ(Boxes(), "Str_SteamNoGames") << "a message beside the first one, without games";
    ASSERT_EQ(rules.list(CApplicationRulesDlg::kList)->GetCount(), 1);
    EXPECT_EQ(rules.list(CApplicationRulesDlg::kList)->GetText(0),
              QStringLiteral("steam_app_570\tProfile 3"));
    QFile file(followIni);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("[Rules]\nsteam_app_570=3\n"));
}

// Lines the follower skips are shown as orvanectl rules names them, an
// unreadable Otherwise as what it is, and a change of another rule keeps them.
TEST_F(AdvancedSettings, ApplicationProfilesShowTheSkippedLinesAndKeepThem) {
    Open();
    const QString followIni = Folder() + QStringLiteral("/Follow.ini");
    const std::string before = "[Follow]\nOtherwise=99\n[Rules]\nsteam_app_*=2\nfoot=99\n";
    {
        QFile file(followIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before.c_str());
    }
    CAdvancedSettingDlg settings(m_window);
    CApplicationRulesDlg rules(&settings);
    CTransparentListBox* list = rules.list(CApplicationRulesDlg::kList);
    const QString otherwise = QStringLiteral(
        "Follow.ini:2: Otherwise takes keep or a profile from 1 to 5, not '99'; the line is skipped");
    const QString foot = QStringLiteral(
        "Follow.ini:5: the rule for 'foot' takes a profile from 1 to 5, not '99'; the line is skipped");
    // the rules by name, then the skipped lines, each on rows of its own that
    // cannot be chosen and read whole
    const auto rows = [&] {
        QStringList shown;
        for (int i = 0; i < list->GetCount(); ++i) {
            if (list->IsItemEnabled(i)) {
                shown << list->RowName(i);
                continue;
            }
            // A long message is spread over several disabled rows that share one tooltip. A
            // disabled row starts a new message if it comes first, follows a rule, or has another
            // tooltip than the row above; otherwise it continues that message and is joined on
            // with a blank. The first two tests also keep the look at row i - 1 in range and make
            // sure there is an entry to append to.
            const bool first = i == 0 || list->IsItemEnabled(i - 1) ||
                               list->GetItemToolTip(i) != list->GetItemToolTip(i - 1);
            if (first)
                shown << list->GetText(i);
            else
                shown.back() += QLatin1Char(' ') + list->GetText(i);
        }
        return shown;
    };
    const auto shows = [&](const QStringList& expected) { return rows() == expected; };
    const auto joined = [&] { return rows().join(u'|').toStdString(); };
    EXPECT_TRUE(shows({QStringLiteral("steam_app_* Profile 2"), otherwise, foot})) << joined();
    ASSERT_GE(list->GetCount(), 3);
    EXPECT_FALSE(list->IsItemEnabled(1));
    // Row 1 may show only the first piece of the message, yet its row name is the whole of it. The
    // tooltip adds the folder in front of the file name.
    EXPECT_EQ(list->RowName(1), otherwise);
    EXPECT_EQ(list->GetItemToolTip(1), Folder() + QLatin1Char('/') + otherwise)
        << "as orvanectl rules prints it";
    // An unreadable Otherwise is shown as no choice at all, so neither the keep button nor any of
    // the five profile buttons is checked.
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kKeep)->GetCheck()) << "99 is not keep";
    for (int p = 0; p < 5; ++p)
        EXPECT_FALSE(rules.button(CApplicationRulesDlg::kFirstOtherwise + p)->GetCheck());

    // a change of another line keeps them as they are
    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("xterm"));
    rules.button(CApplicationRulesDlg::kAdd)->click();
    list->SelectByUser(0);
    rules.button(CApplicationRulesDlg::kMoveDown)->click();
    EXPECT_EQ(Boxes(), "");
    QFile file(followIni);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No profile button was clicked, so xterm got profile 1. The Otherwise line is written back
    // unread, still with 99.
    EXPECT_EQ(file.readAll().toStdString(),
              "[Follow]\nOtherwise=99\n[Rules]\nxterm=1\nfoot=99\nsteam_app_*=2\n");
    EXPECT_TRUE(
        shows({QStringLiteral("xterm Profile 1"), QStringLiteral("steam_app_* Profile 2"), otherwise, foot}))
        << joined();

    // another program changes the file: the list follows
    ASSERT_TRUE(FollowRulesFile(followIni.toStdString(), 5).SetOtherwise(3).Done());
    // The dialog picks up the change in its own time, so the check is repeated until it holds.
    // Offset 2 is profile 3.
    EXPECT_TRUE(orvane::test::Eventually(
        [&] { return rules.button(CApplicationRulesDlg::kFirstOtherwise + 2)->GetCheck(); }));
    // Otherwise now has a valid value and its message is gone, while the one for foot remains
    // because that line was not touched.
    EXPECT_TRUE(shows({QStringLiteral("xterm Profile 1"), QStringLiteral("steam_app_* Profile 2"), foot}))
        << joined();
}

// A long pattern is shortened where the list shows it, so that its profile stays
// in view; a pattern over the limit is refused as orvanectl refuses it, and an
// empty one in one sentence of the window's language.
TEST_F(AdvancedSettings, ApplicationProfilesKeepTheProfileInViewAndRefuseWhatTheFileCannotHold) {
    Open();
    CAdvancedSettingDlg settings(m_window);
    CApplicationRulesDlg rules(&settings);
    CTransparentListBox* list = rules.list(CApplicationRulesDlg::kList);
    // The pattern has 12 + 300 + 1 = 313 characters, well under the limit of 1024 bytes, so the
    // rule is accepted and only its display has to be shortened.
    const QString longPattern = QStringLiteral("org.example.") + QString(300, u'x') + QStringLiteral("*");
    rules.edit(CApplicationRulesDlg::kPattern)->setText(longPattern);
    rules.button(CApplicationRulesDlg::kFirstProfile + 2)->click();
    rules.button(CApplicationRulesDlg::kAdd)->click();
    ASSERT_EQ(list->GetCount(), 1);
    const QString shown = list->GetText(0);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\tProfile 3"))) << shown.toStdString();
    // Measures the row with its tab expanded, in a rectangle far wider than the text so that the
    // rectangle does not limit the result. Together with the indent it must fit the list, or the
    // profile at its end would be cut off.
    const QRect drawn =
        list->fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 10), Qt::TextExpandTabs, shown);
    EXPECT_LE(drawn.width() + CTransparentListBox::kTextIndent, list->width()) << shown.toStdString();
    EXPECT_EQ(list->GetItemToolTip(0), longPattern);
    EXPECT_EQ(list->RowName(0), longPattern + QStringLiteral(" Profile 3"));

    const QString overLimit(1100, u'a');
    rules.edit(CApplicationRulesDlg::kPattern)->setText(overLimit);
    // The field must hand over all 1100 characters. If it cut the text to fit, a rule for a
    // different pattern would be stored without a word.
    EXPECT_EQ(rules.edit(CApplicationRulesDlg::kPattern)->text(), overLimit) << "the field cuts nothing";
    rules.button(CApplicationRulesDlg::kAdd)->click();
    // A pattern made only of blanks counts as empty. Its box carries no detail, so the second
    // entry of boxDetails is an empty string.
    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("  "));
    rules.button(CApplicationRulesDlg::kAdd)->click();
    EXPECT_EQ(Boxes(), "Str_RuleRefused Str_RulePatternEmpty");
    ASSERT_EQ(boxDetails.size(), 2);
    EXPECT_EQ(boxDetails[0], QStringLiteral("the pattern is 1100 bytes long; a pattern has at most 1024"));
    EXPECT_EQ(boxDetails[1], QString());
    EXPECT_EQ(list->GetCount(), 1);
}

// One combination of the two model options with the places the dependent buttons should take.
// Update firmware, when offered, has the place at y 125 and pushes Language down to 150; without
// it Language moves up to 125. The two logo buttons appear together in the right column and do not
// shift the others.
struct Offer {
    bool firmware, logos;
    QPoint updateFirmware, language, editLogo, personalLogo;  // kHidden: not shown
};
constexpr QPoint kHidden{-1, -1};

// googletest finds this through the type of its argument and uses it to describe a failing case,
// where it would otherwise print the raw bytes of the struct.
void PrintTo(const Offer& o, std::ostream* out) {
    *out << "firmware " << o.firmware << ", logos " << o.logos;
}

class AdvancedSettingsOffer : public AdvancedSettings, public testing::WithParamInterface<Offer> {};

TEST_P(AdvancedSettingsOffer, ShowsTheCommandsTheModelOffers) {
    const Offer& o = GetParam();
    Open(o.firmware, o.logos);
    CAdvancedSettingDlg settings(m_window);
    const auto at = [&](int id) {
        const CButtonST* b = settings.button(id);
        // The dialog itself is never shown, so isVisible would be false for every button.
        // isVisibleTo asks whether the button would appear if the dialog did.
        return b->isVisibleTo(&settings) ? b->pos() : kHidden;
    };
    EXPECT_EQ(at(CAdvancedSettingDlg::kLoad), QPoint(40, 50));
    EXPECT_EQ(at(CAdvancedSettingDlg::kSave), QPoint(40, 75));
    EXPECT_EQ(at(CAdvancedSettingDlg::kReset), QPoint(40, 100));
    EXPECT_EQ(at(CAdvancedSettingDlg::kUpdateFirmware), o.updateFirmware);
    EXPECT_EQ(at(CAdvancedSettingDlg::kLanguage), o.language);
    EXPECT_EQ(at(CAdvancedSettingDlg::kEditLogo), o.editLogo);
    EXPECT_EQ(at(CAdvancedSettingDlg::kPersonalLogo), o.personalLogo);
    EXPECT_EQ(at(CAdvancedSettingDlg::kClose), QPoint(172, 176));
}

INSTANTIATE_TEST_SUITE_P(UpdateFWAndDownloadBMP, AdvancedSettingsOffer,
                         testing::Values(Offer{false, false, kHidden, {40, 125}, kHidden, kHidden},
                                         Offer{true, false, {40, 125}, {40, 150}, kHidden, kHidden},
                                         Offer{false, true, kHidden, {40, 125}, {242, 50}, {242, 75}},
                                         Offer{true, true, {40, 125}, {40, 150}, {242, 50}, {242, 75}}));

TEST_F(AdvancedSettings, LoadTakesAConfigurationOfTheFolderIntoTheImageOnly) {
    Open();
    SaveWithXRate(QStringLiteral("mine.xml"), 17);
    SaveWithXRate(kLongName + QStringLiteral(".xml"), 19);
    // Each case starts from a rate of 33, which none of the files holds, so any other value must
    // come from a load. The path case does lead to the saved mine.xml, yet nothing is loaded,
    // because the chooser's text has to be a plain name in the folder.
    const struct {
        const char* what;
        std::optional<QString> typed;
        int rate;  // 33: the edited rate, nothing loaded
    } cases[] = {
        {"a saved configuration", "mine", 17},
        {"one the listing cannot carry", kLongName, 19},
        {"the factory configuration", "__default", 8},
        {"a name not in the folder", "absent", 33},
        {"a path to a saved configuration", "../VID1209_PID0001/mine", 33},
        {"the chooser cancelled", std::nullopt, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XRate() = 33;
        Choose(c.typed);
        RunCommand(CAdvancedSettingDlg::kLoad);
        EXPECT_EQ(XRate(), c.rate);
        // the button list was rebuilt, so its first row's panel shows the loaded rate
        if (c.rate != 33) {
            EXPECT_EQ(ShownXValue(), QString::number(c.rate * 100));
        }
        EXPECT_EQ(Boxes(), "");
        EXPECT_TRUE(TakeLog().empty()) << "the mouse is written only by Apply";
    }
}

TEST_F(AdvancedSettings, ALoadedConfigurationReachesTheMouseOnApply) {
    Open();
    SaveWithXRate(QStringLiteral("mine.xml"), 17);
    // Brings the image back from 17 to the working file's settings. Without this the rate found
    // after Apply could simply be the one left by SaveWithXRate, and the test would pass even if
    // Load did nothing.
    Record().LoadProfile(kWorkingFile);
    Choose(QStringLiteral("mine"));
    RunCommand(CAdvancedSettingDlg::kLoad);
    EXPECT_TRUE(TakeLog().empty());
    // Apply does two things that are checked here: it writes to the mouse, which fills the log,
    // and it stores the image as the working file.
    m_window->OnApply();
    EXPECT_FALSE(TakeLog().empty());
    EXPECT_EQ(SavedXRate(QStringLiteral("__working.xml")), 17);
}

TEST_F(AdvancedSettings, SaveAsksBeforeReplacingAndKeepsTheProgramsFiles) {
    Open();
    const QString mine = QStringLiteral("mine.xml");
    const QString longFile = kLongName + QStringLiteral(".xml");
    const std::string question = "Str_ExitAlready";
    const std::string refused = "Str_ExitAlready Str_ReservedName";
    // The question about replacing comes first, and a reserved name is refused only after a Yes,
    // which gives two boxes in that order. Answer 1 is Yes and 2 is No. A path out of the folder
    // is dropped without any box.
    const struct {
        const char* what;
        std::optional<QString> typed;
        int answer;
        std::string boxes;
        QString file;
        std::optional<int> rate;  // nothing: the file is left as it was
    } cases[] = {
        {"a new name", "fresh", 1, {}, "fresh.xml", 33},
        {"an existing name, No", "mine", 2, question, mine, std::nullopt},
        {"an existing name, Yes", "mine", 1, question, mine, 33},
        {"a name the listing cannot carry, No", kLongName, 2, question, longFile, std::nullopt},
        {"the factory configuration, No", "__default", 2, question, "__default.xml", std::nullopt},
        {"the factory configuration, Yes", "__default", 1, refused, "__default.xml", std::nullopt},
        {"the working file, Yes", "__working", 1, refused, "__working.xml", std::nullopt},
        {"the description, Yes", "__DeviceInfo", 1, refused, "__DeviceInfo.xml", std::nullopt},
        {"a path out of the folder", "../escape", 1, {}, "../escape.xml", std::nullopt},
        {"the chooser cancelled", std::nullopt, 1, {}, mine, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases may have replaced these files, so each pass writes them again with rate
        // 17. That also sets the image to 17, which is why the edit to 33 has to come later.
        SaveWithXRate(mine, 17);
        SaveWithXRate(longFile, 17);
        const auto before = FileBytes(c.file);
        XRate() = 33;
        boxes.clear();
        // Replaces the whole list, so an answer that the previous case did not use cannot be taken
        // for this one.
        answers = {c.answer};
        Choose(c.typed);
        RunCommand(CAdvancedSettingDlg::kSave);
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.rate) {
            EXPECT_EQ(SavedXRate(c.file), *c.rate);
        } else {
            // For the path out of the folder both sides are without a value, which shows that no
            // file was created there.
            EXPECT_EQ(FileBytes(c.file), before);
        }
        EXPECT_TRUE(TakeLog().empty());
    }
}

TEST_F(AdvancedSettings, ResetLoadsTheFactoryConfigurationWithoutAQuestion) {
    Open();
    XRate() = 33;
    RunCommand(CAdvancedSettingDlg::kReset);
    EXPECT_EQ(XRate(), 8);
    // The panel shows the rate times 100, so the factory rate of 8 reads 800. This proves that the
    // display was refreshed along with the image.
    EXPECT_EQ(ShownXValue(), QStringLiteral("800"));
    EXPECT_EQ(Boxes(), "");
    EXPECT_TRUE(TakeLog().empty());
}

// A damaged configuration or factory file is refused whole, with its path and
// the reason: the image being edited keeps every setting.
TEST_F(AdvancedSettings, LoadAndResetRefuseADamagedFileAndKeepTheImage) {
    Open();
    const struct {
        const char* what;
        int command;
        QString file;
        std::optional<QString> typed;
    } cases[] = {
        {"a cut user file", CAdvancedSettingDlg::kLoad, QStringLiteral("mine.xml"), QStringLiteral("mine")},
        {"a foreign root as the factory file", CAdvancedSettingDlg::kReset, QStringLiteral("__default.xml"),
         std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(ModelFolder() + QLatin1Char('/') + c.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The user file breaks off inside a tag, so it is not well-formed XML. The factory file is
        // well-formed but has the wrong root element, so it must be refused for its content.
        file.write(c.command == CAdvancedSettingDlg::kLoad ? "<PelmarProfile><DeviceHeader VendorID="
                                                           : "<Foo/>");
        file.close();
        boxes.clear();
        boxDetails.clear();
        XRate() = 33;
        // Taken after the edit to 33, so the comparison at the end covers unsaved changes as well
        // as everything else in the image.
        const std::vector<uint8_t> before = Record().Image;
        // Reset opens no chooser, so a step is queued for Load only; an unused one would be left
        // waiting for some later dialog.
        if (c.typed) Choose(c.typed);
        RunCommand(c.command);
        EXPECT_EQ(Boxes(), "Str_ProfileFileDamaged");
        ASSERT_EQ(boxDetails.size(), 1);
        // The box names the file by its path from the program folder. Only the start is compared,
        // because the reason that follows differs between the two cases.
        EXPECT_TRUE(boxDetails[0].startsWith(QStringLiteral("Database/VID1209_PID0001/") + c.file +
                                             QStringLiteral(" is damaged: ")))
            << boxDetails[0].toStdString();
        EXPECT_EQ(Record().Image, before);
        EXPECT_TRUE(TakeLog().empty());
    }
}

TEST_F(AdvancedSettings, LanguageCommandOpensTheLanguageChoice) {
    Open();
    bool opened = false;
    dialogSteps.push_back([&](QWidget* modal) {
        opened = qobject_cast<CLanguageDlg*>(modal) != nullptr;
        // Closes the dialog whatever its type, so that RunCommand can return and a wrong dialog
        // shows up as a failed check instead of a test that hangs.
        static_cast<QDialog*>(modal)->reject();
    });
    RunCommand(CAdvancedSettingDlg::kLanguage);
    EXPECT_TRUE(opened);
}

}  // namespace
