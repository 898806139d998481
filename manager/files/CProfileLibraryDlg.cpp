/*
 * Shows the stored profiles of one mouse model with the mouse's profiles that hold each of them,
 * and lets the user save, load, rename, remove or choose one. The model object keeps the entries
 * and the selection, and the list is rebuilt from it after each of these changes. Saving takes a
 * profile out of the window's image, while loading writes to the mouse under a lock and then
 * brings the window's record up to date. List rows and model entries share their indexes, so the
 * entries have to come first in the list.
 */
#include "CProfileLibraryDlg.h"

#include <QFontMetrics>
#include <QStringList>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CMessageDlg.h"
#include "CTransparentListBox.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "MouseWork.h"
#include "OutsideWrites.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "PutLibraryProfile.h"
#include "RuleListText.h"
#include "RulesDialogControls.h"
#include "RulesDialogSkin.h"
#include "Selection.h"
#include "SkinText.h"
#include "StartupContext.h"

using namespace orvane;
using namespace orvane::rules_skin;

namespace {

// A skipped file's message takes no more rows of the list than this.
constexpr int kRowsPerProblem = 3;

// The window takes in what was written as it takes in another program's
// write: a profile the user has edited meanwhile keeps the edits and is asked
// for at Apply.
void TakeWrittenProfile(DeviceRecord& record) {
    record.DiscardReferenceImage();
    const bool taken = !TakeOutsideWrites(record).taken.empty();
    record.DiscardReferenceImage();
    // The button list is refreshed only when the window really took something over.
    if (taken) Selection::Current().Panels.RefreshButtonList();
}

}  // namespace

// The order matters: the controls are placed by the background's width, and the list and number
// buttons must exist before they are filled and checked. CurrentProfile counts from 0 and the
// buttons from 1, so profile 0 checks button 1.
CProfileLibraryDlg::CProfileLibraryDlg(QWidget* owner, DeviceRecord& record, bool choosing)
    : CSkinDialog(owner, SkinKind::Popup),
      m_record(record),
      m_model(std::make_unique<ProfileLibraryModel>(UserDataFolder(), record.VendorID, record.ProductID,
                                                    record.ButtonNum())) {
    setWindowTitle(SkinText(QStringLiteral("Str_ProfileLibrary")));
    LoadBackground(QStringLiteral("/central/rules_bg.png"));
    SetupControls(choosing);
    PlaceCentredUpperThird();
    FillList();
    CheckProfile(Selection::Current().CurrentProfile + 1);
}

CProfileLibraryDlg::~CProfileLibraryDlg() = default;

void CProfileLibraryDlg::SetupControls(bool choosing) {
    const int w = BackgroundSize().width();
    AddCaption(*this, kTitle, "Str_ProfileLibrary", 0, 10, w, CButtonST::kTextCentre);
    AddCaption(*this, kNameLabel, "Str_LibraryName", 16, 240, 90, CButtonST::kTextLeft);
    AddCaption(*this, kProfileLabel, "Str_Profile", 16, 272, 90, CButtonST::kTextLeft);

    CTransparentListBox* profiles = AddItemList(*this, kList, "Str_ProfileLibrary");
    connect(profiles, &CTransparentListBox::selectionChanged, this, [this] { OnSelect(); });
    AddTextField(*this, kName, "Str_LibraryName");

    AddCommands(*this, {
                           {kLoad, "Str_LibraryLoad", 322, 44},
                           {kRename, "Str_LibraryRename", 322, 70},
                           {kRemove, "Str_RemoveRule", 322, 96},
                           {kSave, "Str_LibrarySave", 322, 240},
                           {kChoose, "Str_LibraryChoose", 322, 336},
                           {kClose, "Str_OK", (w - 124) / 2, 392},
                       });
    button(kChoose)->setVisible(choosing);

    const QString profileName = SkinText(QStringLiteral("Str_Profile"));
    // Profile p has the id kFirstProfile + p - 1, so profile 1 sits on kFirstProfile itself at x
    // 108 and each further one a pitch to the right.
    for (int p = 1; p <= m_record.ProfileNum(); ++p) {
        AddNumberButton(*this, kFirstProfile + p - 1, p, 108 + kNumberPitch * (p - 1), 272,
                        profileName + QLatin1Char(' ') + QString::number(p));
        OnCommand(kFirstProfile + p - 1, [this, p] { CheckProfile(p); });
    }

    OnCommand(kSave, [this] { OnSave(); });
    OnCommand(kLoad, [this] { OnLoad(); });
    OnCommand(kRename,
              [this] { Report(m_model->RenameSelected(edit(kName)->text().trimmed().toStdString())); });
    OnCommand(kRemove, [this] { Report(m_model->RemoveSelected()); });
    OnCommand(kChoose, [this] { OnChoose(); });
    // Closing counts as a reject despite its OK caption; only OnChoose ends the dialog with an
    // accept.
    OnCommand(kClose, [this] { reject(); });
}

// Works in two passes, because the names can be shortened only once the widest holder text is
// known. Rows are then the entries in the model's order, followed by the skipped files.
void CProfileLibraryDlg::FillList() {
    CTransparentListBox* profiles = list(kList);
    profiles->ResetContent();
    const QFontMetrics metrics = profiles->fontMetrics();
    const int room =
        profiles->width() - CTransparentListBox::kTextIndent - CTransparentListBox::kShadowOffset;
    const QString profile = SkinText(QStringLiteral("Str_Profile")) + QLatin1Char(' ');
    // beside each name, the profiles of the mouse that hold it now
    QStringList holders;
    int holderWidth = 0;
    for (const ProfileLibrary::Entry& entry : m_model->Entries()) {
        QStringList held;
        // Compared with the window's image, so edits not yet applied count here. The index runs
        // from 0 and the shown number from 1.
        for (int p = 0; p < m_record.ProfileNum(); ++p)
            if (ProfileHolds(m_record.Image, m_record.ButtonNum(), p, entry.profile.record))
                held << profile + QString::number(p + 1);
        holders << held.join(QStringLiteral(", "));
        holderWidth = std::max(holderWidth, StopAfter(holders.back(), metrics));
    }
    QStringList names;
    for (const ProfileLibrary::Entry& entry : m_model->Entries())
        names << ElidedBeforeColumn(QString::fromStdString(entry.profile.name), room, holderWidth, metrics);
    const QStringList padded = PaddedToOneColumn(names, metrics);
    const auto add = [&](const QString& shown, const QString& whole, bool enabled) {
        // The first row added sets the height for all of them.
        if (profiles->GetCount() == 0) profiles->SetItemHeight(profiles->MeasureItemHeight(shown));
        const int index = profiles->AddString(shown);
        profiles->EnableItem(index, enabled);
        profiles->SetItemToolTip(index, whole);
    };
    QStringList spoken;
    for (qsizetype i = 0; i < padded.size(); ++i) {
        const QString name = QString::fromStdString(m_model->Entries()[size_t(i)].profile.name);
        // The tooltip carries the full name only where the row had to shorten it.
        add(padded[i] + holders[i], name == names[i] ? QString() : name, true);
        // Screen readers get the unshortened name without the padding, for example a name followed
        // by a comma and "Profile 1, Profile 3".
        spoken << (holders[i].isEmpty() ? name : name + QLatin1String(", ") + holders[i]);
    }
    // the files skipped, each on a few rows of its own that cannot be chosen
    for (const std::string& problem : m_model->Problems()) {
        const QString whole = QString::fromStdString(problem);
        const QStringList wrapped = WrappedToRows(whole, room, kRowsPerProblem, profiles->font());
        for (qsizetype i = 0; i < wrapped.size(); ++i) {
            add(wrapped[i], whole, false);
            // The first row of a problem speaks the whole message, the rows after it just their
            // own piece.
            spoken << (i == 0 ? whole : wrapped[i]);
        }
    }
    // The namer holds its own copy of the texts, as it is called after this function has returned.
    // An index beyond them falls back to the row's text.
    profiles->SetRowNamer([spoken](int index, const QString& text) {
        return index >= 0 && index < spoken.size() ? spoken[index] : text;
    });
    // ResetContent dropped the rows, so the selection is put back from the model, which works
    // because entry and row indexes agree.
    profiles->SetCurSel(m_model->Selected());
    profiles->update();
}

// Sets each button, so checking one clears the others.
void CProfileLibraryDlg::CheckProfile(int profile) {
    for (int p = 1; p <= m_record.ProfileNum(); ++p) button(kFirstProfile + p - 1)->SetCheck(p == profile);
}

// Counts from 1, with 0 for none checked; Save and Load subtract 1 to get the index they pass on.
int CProfileLibraryDlg::ChosenProfile() const {
    for (int p = 1; p <= m_record.ProfileNum(); ++p)
        if (button(kFirstProfile + p - 1)->GetCheck()) return p;
    return 0;
}

// With no entry behind the chosen row the name field keeps its text.
void CProfileLibraryDlg::OnSelect() {
    m_model->Select(list(kList)->GetCurSel());
    if (const LibraryProfile* selected = m_model->SelectedProfile())
        edit(kName)->setText(QString::fromStdString(selected->name));
}

void CProfileLibraryDlg::OnSave() {
    // the profile as the window shows it, unapplied edits and all
    Report(m_model->Save(m_record.Image, ChosenProfile() - 1, edit(kName)->text().trimmed().toStdString()));
}

// Writes the selected library profile into the profile checked below the list. The write works on
// a record created afresh, and m_record catches up only afterwards.
void CProfileLibraryDlg::OnLoad() {
    const LibraryProfile* selected = m_model->SelectedProfile();
    if (!selected) {
        Report("no library profile is selected");
        return;
    }
    // A copy, so the write does not hang on the model's entry behind the pointer.
    const std::vector<uint8_t> profileRecord = selected->record;
    const StartupContext& context = StartupContext::Current();
    // Declared outside the block because its outcome is reported after the lock is gone; its why
    // also receives the reason when the lock is refused.
    LibraryWrite write;
    {
        const auto lock = MouseWork::Lock(context.Hid, m_record.Model(), "library load", write.why);
        if (!lock) {
            CMessageDlg::Show(this, 0, QStringLiteral("Str_WriteHardwareErr"),
                              QString::fromStdString(write.why));
            return;
        }
        // the write starts from the working file as it is now, never from the
        // window's unapplied edits
        const auto written = DeviceRecord::Create(context.CreatePelmar, m_record.VendorID, m_record.ProductID,
                                                  context.Dumps());
        static PreciseSleeper sleeper;
        PageTransfer transfer(context.Hid, sleeper, context.Dumps());
        const DeviceCommands commands(context.Hid);
        // The work refers to locals of this block and write is read right after it, so this relies
        // on Run returning only when the work is done.
        MouseWork::Run([&] {
            write = PutLibraryProfile(*written, transfer, commands, ChosenProfile() - 1, profileRecord);
        });
    }
    // Done after a failed write as well, and before FillList, which compares the entries with
    // m_record's image.
    TakeWrittenProfile(m_record);
    FillList();
    if (!write.done)
        CMessageDlg::Show(this, 0, QStringLiteral("Str_WriteHardwareErr"), QString::fromStdString(write.why));
}

void CProfileLibraryDlg::OnChoose() {
    const LibraryProfile* selected = m_model->SelectedProfile();
    if (!selected) {
        Report("no library profile is selected");
        return;
    }
    // Stored before accept, so the name is there when the modal call returns.
    m_chosen = QString::fromStdString(selected->name);
    accept();
}

// An empty problem means success. The list is refilled in both cases, and before the message
// opens, so that it is already current behind it.
void CProfileLibraryDlg::Report(const std::string& problem) {
    FillList();
    if (!problem.empty())
        CMessageDlg::Show(this, 0, QStringLiteral("Str_LibraryRefused"), QString::fromStdString(problem));
}
