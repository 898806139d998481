/*
 * Drives the profile library dialog through its buttons, list and name box, both opened directly
 * and from the application rules dialog. The checks compare what the clicks leave in the window's
 * record, the working file, the library's entries and Follow.ini. The tests share the data folder
 * and the message boxes that the fixture collects, so steps for a modal dialog and answers to a
 * box have to be queued before the click that brings it up. The last test also runs orvanectl's
 * rule command on the same folder, to show that both programs write the same bytes.
 */
#include <QDir>
#include <QFile>
#include <sstream>

#include "CApplicationRulesDlg.h"
#include "CButtonST.h"
#include "CEditTrans.h"
#include "COrvane2Dlg.h"
#include "CProfileLibraryDlg.h"
#include "CTransparentListBox.h"
#include "CtlRules.h"
#include "DeviceRecord.h"
#include "FollowRulesFile.h"
#include "ManagerFixture.h"
#include "OrvaneRecords.h"
#include "PutLibraryProfile.h"
#include "StartupContext.h"

using namespace orvane;

namespace {

class ProfileLibraryWindow : public ManagerFixture {
protected:
    // The mouse gets the working file before the window opens, because a difference at start-up
    // brings up a mismatch box, and that would land in the boxes the tests compare.
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        m_window = &OpenMainWindow();
    }

    // Joins the names of the boxes shown, so comparing with a single name also proves that no
    // second box came up.
    std::string Boxes() const { return boxes.join(u' ').toStdString(); }

    // Types `name` and saves profile `p` (from 1) of the window into the library.
    static void Save(CProfileLibraryDlg& library, const QString& name, int p) {
        // The profile buttons have consecutive ids, so p = 2 clicks kFirstProfile + 1. Nothing is
        // checked here: a refused name shows up in boxes and boxDetails.
        library.edit(CProfileLibraryDlg::kName)->setText(name);
        library.button(CProfileLibraryDlg::kFirstProfile + p - 1)->click();
        library.button(CProfileLibraryDlg::kSave)->click();
    }

    // The rows, each name and its profiles apart from the tabs that line them up.
    static QStringList Rows(CProfileLibraryDlg& library) {
        QStringList rows;
        CTransparentListBox* list = library.list(CProfileLibraryDlg::kList);
        // Columns are padded with a varying number of tabs; dropping the empty parts turns
        // "Quake", some tabs and "Profile 2" into "Quake | Profile 2".
        for (int i = 0; i < list->GetCount(); ++i)
            rows << list->GetText(i).split(u'\t', Qt::SkipEmptyParts).join(QStringLiteral(" | "));
        return rows;
    }

    // Counts profiles from 0, while Save counts from 1: XRate(1) belongs to the profile that
    // Save(..., 2) stores. The reference points into the window's own image, so assigning to it
    // makes an edit that has not been applied.
    uint8_t& XRate(int p) { return ProfileHeaderOf(Record().Image.data(), Record().ButtonNum(), p)->X_Rate; }

    ProfileLibrary Library() const {
        return ProfileLibrary::InDataFolder(Folder().toStdString(), 0x1209, 0x0001, Record().ButtonNum());
    }

    // Runs `orvanectl rule otherwise NAME` on the window's data folder; its complaint, if any.
    std::string OrvanectlOtherwise(const std::string& name) const {
        // Run's output goes to these streams, not to the console. Only err is handed back, so an
        // empty result means the command had no complaint.
        std::ostringstream out, err;
        CtlOptions options;
        options.command = "rule";
        options.arguments = {"otherwise", name};
        CtlRules(Folder().toStdString(), 5, Library(), out, err).Run(options);
        return err.str();
    }

    // Reads the file anew on each call. A file that cannot be opened gives an empty array, the
    // same as an empty file.
    QByteArray FollowIni() const {
        QFile file(Folder() + QStringLiteral("/Follow.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    COrvane2Dlg* m_window = nullptr;
};

// Saving takes the profile as the window shows it; the names are refused
// with the library's reason; rename and remove change the folder at once.
TEST_F(ProfileLibraryWindow, SavesRenamesAndRemovesWithTheLibrarysReasonsForRefusals) {
    XRate(1) = 12;  // an unapplied edit of profile 2
    // With false as the last argument the dialog only manages the library and hides Choose; opened
    // from the rules dialog it shows that button.
    CProfileLibraryDlg library(m_window, Record(), false);
    EXPECT_TRUE(library.button(CProfileLibraryDlg::kChoose)->isHidden());
    Save(library, QStringLiteral("Quake"), 2);
    EXPECT_EQ(Boxes(), "");
    ASSERT_EQ(library.Model().Entries().size(), 1u);
    // Compares with the window's image, which holds the unapplied 12, at index 1 for profile 2.
    EXPECT_TRUE(
        ProfileHolds(Record().Image, Record().ButtonNum(), 1, library.Model().Entries()[0].profile.record));
    EXPECT_EQ(Rows(library), QStringList{QStringLiteral("Quake | Profile 2")});

    // Follow.ini puts a profile number or a library name in the same place, as in arena=3 and
    // quake*=Quake III, so a name made of digits could not be told from a number.
    const struct {
        QString name;
        const char* reason;
    } refused[] = {{QStringLiteral("12"), "a number"}, {QStringLiteral(""), "1 to 64"}};
    for (const auto& c : refused) {
        // Both lists only grow, so they are emptied for each case; otherwise the second refusal
        // would be counted together with the first.
        boxes.clear();
        boxDetails.clear();
        Save(library, c.name, 1);
        EXPECT_EQ(Boxes(), "Str_LibraryRefused") << c.name.toStdString();
        ASSERT_EQ(boxDetails.size(), 1);
        EXPECT_TRUE(boxDetails[0].contains(QString::fromLatin1(c.reason))) << boxDetails[0].toStdString();
    }
    EXPECT_EQ(library.Model().Entries().size(), 1u);

    boxes.clear();
    Save(library, QStringLiteral("Arena"), 1);
    // Arena comes first in the list although it was saved last, so row 1 is Quake. Selecting a row
    // also puts its name into the name box, where the rename starts from.
    library.list(CProfileLibraryDlg::kList)->SelectByUser(1);
    EXPECT_EQ(library.edit(CProfileLibraryDlg::kName)->text(), QStringLiteral("Quake"));
    library.edit(CProfileLibraryDlg::kName)->setText(QStringLiteral("arena"));
    library.button(CProfileLibraryDlg::kRename)->click();
    EXPECT_EQ(Boxes(), "Str_LibraryRefused") << "a name another profile has in another letter case";
    // The refused rename leaves Quake selected, so a new name and another click are enough.
    library.edit(CProfileLibraryDlg::kName)->setText(QStringLiteral("Quake III"));
    library.button(CProfileLibraryDlg::kRename)->click();
    EXPECT_EQ(Rows(library),
              (QStringList{QStringLiteral("Arena | Profile 1"), QStringLiteral("Quake III | Profile 2")}));
    // The selection stays on the renamed entry, so Remove takes Quake III and not Arena.
    library.button(CProfileLibraryDlg::kRemove)->click();
    EXPECT_EQ(Rows(library), QStringList{QStringLiteral("Arena | Profile 1")});
    // A second dialog has to get its rows from the data folder, so it shows whether the changes
    // outlive the first dialog's model.
    CProfileLibraryDlg again(m_window, Record(), false);
    EXPECT_EQ(Rows(again), QStringList{QStringLiteral("Arena | Profile 1")}) << "not kept in the folder";
}

// Loading writes the library profile into the mouse and the working file and
// the window shows it, while an unapplied edit of another profile stays.
TEST_F(ProfileLibraryWindow, LoadPutsTheProfileIntoTheMouseAndTheWindowKeepingOtherEdits) {
    CProfileLibraryDlg library(m_window, Record(), false);
    XRate(1) = 12;
    Save(library, QStringLiteral("Quake"), 2);
    XRate(0) = 14;  // an unapplied edit of profile 1 that the load must not write
    // Load needs a selected row and a target profile first. kFirstProfile + 4 is Profile 5, which
    // is index 4 in the checks below.
    library.list(CProfileLibraryDlg::kList)->SelectByUser(0);
    library.button(CProfileLibraryDlg::kFirstProfile + 4)->click();
    library.button(CProfileLibraryDlg::kLoad)->click();
    EXPECT_EQ(Boxes(), "");
    const StartupContext& c = StartupContext::Current();
    // A second record made from the same start-up context loads the working file by itself, so it
    // shows what was saved and not what the window has in memory.
    const auto working = DeviceRecord::Create(c.CreatePelmar, 0x1209, 0x0001, {});
    const std::vector<uint8_t>& record = library.Model().Entries()[0].profile.record;
    EXPECT_TRUE(ProfileHolds(working->Image, working->ButtonNum(), 4, record)) << "the working file";
    // The window's image has 14 here. Finding it in the working file would mean that the load had
    // saved the whole image instead of the one profile.
    EXPECT_NE(ProfileHeaderOf(working->Image.data(), working->ButtonNum(), 0)->X_Rate, 14);
    EXPECT_TRUE(ProfileHolds(Record().Image, Record().ButtonNum(), 4, record)) << "the window";
    EXPECT_EQ(XRate(0), 14) << "the user's edit";
    // The second column names every profile that holds the entry: 2, where it was saved from, and
    // now 5, where it was loaded.
    EXPECT_EQ(Rows(library), QStringList{QStringLiteral("Quake | Profile 2, Profile 5")});
}

// Loading into a profile the user has edited keeps the edit in the window and
// asks at Apply which side stays, as for another program's write.
TEST_F(ProfileLibraryWindow, LoadIntoAnEditedProfileKeepsTheEditAndAsksAtApply) {
    CProfileLibraryDlg library(m_window, Record(), false);
    Save(library, QStringLiteral("Quake"), 2);
    // Index 4 is Profile 5, the same profile the load goes to, so the edit and the loaded copy now
    // compete.
    XRate(4) = 14;
    library.list(CProfileLibraryDlg::kList)->SelectByUser(0);
    library.button(CProfileLibraryDlg::kFirstProfile + 4)->click();
    library.button(CProfileLibraryDlg::kLoad)->click();
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(XRate(4), 14) << "the user's edit";
    // Has to be set before the click, since the box comes up and is answered while click() is
    // still running.
    answers = {2};  // take the mouse's profile
    m_window->button(COrvane2Dlg::kApply)->click();
    EXPECT_EQ(Boxes(), "Str_ProfileChangedOutside");
    EXPECT_TRUE(
        ProfileHolds(Record().Image, Record().ButtonNum(), 4, library.Model().Entries()[0].profile.record));
}

// A rule's profile choice offers the library: the name chosen there is
// written to Follow.ini, and selecting the rule shows it again.
TEST_F(ProfileLibraryWindow, ARulesProfileChoiceTakesALibraryName) {
    {
        // The inner scope destroys this dialog once the entry is saved, so the one opened from the
        // rules dialog is the only library dialog left.
        CProfileLibraryDlg library(m_window, Record(), false);
        Save(library, QStringLiteral("Quake III"), 2);
    }
    CApplicationRulesDlg rules(m_window);
    // The modal dialog runs inside the click on kLibraryProfile below, so its step has to be
    // waiting by then.
    dialogSteps.push_back([](QWidget* modal) {
        auto* library = qobject_cast<CProfileLibraryDlg*>(modal);
        // A failed ASSERT in a lambda leaves only the lambda; the test itself goes on after the
        // click.
        ASSERT_TRUE(library);
        EXPECT_FALSE(library->button(CProfileLibraryDlg::kChoose)->isHidden());
        library->list(CProfileLibraryDlg::kList)->SelectByUser(0);
        library->button(CProfileLibraryDlg::kChoose)->click();
    });
    rules.button(CApplicationRulesDlg::kLibraryProfile)->click();
    // A rule has one target, so taking a library name unchecks the profile numbers, and clicking a
    // number further down unchecks the library button.
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kLibraryProfile)->GetCheck());
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kFirstProfile)->GetCheck());
    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("quake*"));
    rules.button(CApplicationRulesDlg::kAdd)->click();
    rules.edit(CApplicationRulesDlg::kPattern)->setText(QStringLiteral("arena"));
    rules.button(CApplicationRulesDlg::kFirstProfile + 2)->click();
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kLibraryProfile)->GetCheck());
    rules.button(CApplicationRulesDlg::kAdd)->click();
    // Rules stand in the order they were added. kFirstProfile + 2 is Profile 3 and gives arena=3,
    // while the library choice is written by name.
    EXPECT_TRUE(FollowIni().endsWith("[Rules]\nquake*=Quake III\narena=3\n")) << FollowIni().toStdString();

    // a rule changed to a library profile, and back to a number
    rules.list(CApplicationRulesDlg::kList)->SelectByUser(0);
    // Selecting a rule puts its target back on the buttons. The library button carries the name in
    // its tool tip.
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kLibraryProfile)->GetCheck());
    EXPECT_EQ(rules.button(CApplicationRulesDlg::kLibraryProfile)->toolTip(), QStringLiteral("Quake III"));
    rules.list(CApplicationRulesDlg::kList)->SelectByUser(1);
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kFirstProfile + 2)->GetCheck());
    dialogSteps.push_back([](QWidget* modal) {
        qobject_cast<CProfileLibraryDlg*>(modal)->button(CProfileLibraryDlg::kClose)->click();
    });
    rules.button(CApplicationRulesDlg::kLibraryProfile)->click();
    // Clicking the library button must not leave it checked unless a name was chosen; the arena
    // rule still points to Profile 3.
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kLibraryProfile)->GetCheck())
        << "closed without a choice";
    EXPECT_TRUE(rules.button(CApplicationRulesDlg::kFirstProfile + 2)->GetCheck());
    EXPECT_EQ(Boxes(), "");
}

// Otherwise offers the library as a rule does: the name chosen is written as
// orvanectl writes it, a file orvanectl wrote shows it chosen, and a name the
// library no longer has stays in the file and is shown struck out.
TEST_F(ProfileLibraryWindow, OtherwiseTakesALibraryProfileAsOrvanectlWritesIt) {
    {
        CProfileLibraryDlg library(m_window, Record(), false);
        Save(library, QStringLiteral("Quake III"), 2);
    }
    const auto chooseFirst = [](QWidget* modal) {
        auto* library = qobject_cast<CProfileLibraryDlg*>(modal);
        ASSERT_TRUE(library);
        EXPECT_FALSE(library->button(CProfileLibraryDlg::kChoose)->isHidden());
        library->list(CProfileLibraryDlg::kList)->SelectByUser(0);
        library->button(CProfileLibraryDlg::kChoose)->click();
    };
    // Outlives the dialog below, because orvanectl's file and the file after the rename are
    // compared with it byte for byte.
    QByteArray written;
    {
        CApplicationRulesDlg rules(m_window);
        CButtonST* library = rules.button(CApplicationRulesDlg::kOtherwiseLibrary);
        EXPECT_EQ(library->accessibleName(), QStringLiteral("Otherwise: Profile library"));
        EXPECT_FALSE(library->GetCheck());
        // within the skin and clear of every other control
        EXPECT_TRUE(rules.rect().contains(library->geometry()));
        // Only direct children are taken, since a deeper widget's geometry is relative to its own
        // parent and could not be compared. isVisibleTo asks whether a control would show if the
        // dialog did, so the dialog need not be on screen.
        for (const QWidget* other : rules.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != library && other->isVisibleTo(&rules)) {
                EXPECT_FALSE(other->geometry().intersects(library->geometry()))
                    << other->accessibleName().toStdString();
            }
        dialogSteps.push_back(chooseFirst);
        library->click();
        EXPECT_TRUE(library->GetCheck());
        EXPECT_FALSE(rules.button(CApplicationRulesDlg::kKeep)->GetCheck());
        // Unlike a rule, which waits for Add, the Otherwise choice is in the file as soon as the
        // library dialog closes.
        written = FollowIni();
        EXPECT_TRUE(written.contains("\nOtherwise=Quake III\n")) << written.toStdString();
        dialogSteps.push_back([](QWidget* modal) {
            qobject_cast<CProfileLibraryDlg*>(modal)->button(CProfileLibraryDlg::kClose)->click();
        });
        library->click();
        EXPECT_TRUE(library->GetCheck()) << "closed without a choice";
        EXPECT_EQ(FollowIni(), written);
        // kFirstOtherwise + 1 is Profile 2, hence Otherwise=2. With a number chosen, the library
        // button drops the name and goes back to its general label.
        rules.button(CApplicationRulesDlg::kFirstOtherwise + 1)->click();
        EXPECT_FALSE(library->GetCheck());
        EXPECT_EQ(library->text(), QStringLiteral("Library…"));
        EXPECT_TRUE(FollowIni().contains("\nOtherwise=2\n"));
    }
    // The file now says Otherwise=2. Removing it makes orvanectl write a whole new one, so equal
    // bytes cannot be left over from the dialog.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("/Follow.ini")));
    // The name is found in any letter case, but the entry's own spelling is written: quake iii
    // becomes Quake III.
    EXPECT_EQ(OrvanectlOtherwise("quake iii"), "");
    EXPECT_EQ(FollowIni(), written) << "orvanectl writes the library's spelling";
    {
        CApplicationRulesDlg rules(m_window);
        CButtonST* library = rules.button(CApplicationRulesDlg::kOtherwiseLibrary);
        EXPECT_TRUE(library->GetCheck());
        EXPECT_EQ(library->text(), QStringLiteral("Quake III"));
        EXPECT_EQ(library->accessibleName(), QStringLiteral("Otherwise: Quake III"));
        EXPECT_FALSE(library->font().strikeOut());
        for (int p = 0; p < 5; ++p)
            EXPECT_FALSE(rules.button(CApplicationRulesDlg::kFirstOtherwise + p)->GetCheck());
        // renamed in the library's dialog, which then closes without a choice
        dialogSteps.push_back([](QWidget* modal) {
            auto* library = qobject_cast<CProfileLibraryDlg*>(modal);
            library->list(CProfileLibraryDlg::kList)->SelectByUser(0);
            library->edit(CProfileLibraryDlg::kName)->setText(QStringLiteral("Arena"));
            library->button(CProfileLibraryDlg::kRename)->click();
            library->button(CProfileLibraryDlg::kClose)->click();
        });
        // The rename to Arena does not touch Follow.ini, which still says Quake III. The button
        // has to look the name up again after the library dialog closes, even though nothing was
        // chosen there.
        library->click();
        EXPECT_TRUE(library->GetCheck());
        EXPECT_TRUE(library->font().strikeOut());
        EXPECT_EQ(FollowIni(), written);
    }

    // gone from the library, with a name longer than the button
    const std::string gone(64, 'W');
    // Writes the name straight into the file without asking the library, which has no such entry.
    ASSERT_TRUE(FollowRulesFile(Folder().toStdString() + "/Follow.ini", 5)
                    .SetOtherwiseTarget(RuleTarget{0, gone})
                    .Done());
    const QByteArray naming = FollowIni();
    CApplicationRulesDlg rules(m_window);
    CButtonST* library = rules.button(CApplicationRulesDlg::kOtherwiseLibrary);
    EXPECT_TRUE(library->GetCheck());
    EXPECT_FALSE(rules.button(CApplicationRulesDlg::kKeep)->GetCheck());
    EXPECT_TRUE(library->font().strikeOut());
    // The button shows a shortened name, so the tool tip has to begin with the full one.
    EXPECT_TRUE(library->text().endsWith(u'…')) << library->text().toStdString();
    EXPECT_TRUE(library->toolTip().startsWith(QString::fromStdString(gone)));
    EXPECT_EQ(library->accessibleDescription().toStdString(), "there is no library profile '" + gone + "'");
    EXPECT_EQ(FollowIni(), naming) << "the dialog changed a line it was only to show";
    EXPECT_EQ(Boxes(), "");
}

}  // namespace
