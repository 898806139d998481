#include "COrvane2Dlg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "AboutPageModule.h"
#include "BusyCursor.h"
#include "CAdvancedSettingDlg.h"
#include "CApplicationRulesDlg.h"
#include "CBasicInfoDlg.h"
#include "CBitmapDlg.h"
#include "CButtonST.h"
#include "CMessageDlg.h"
#include "DiagnosticDumps.h"
#include "HelpPage.h"
#include "IconPicture.h"
#include "InstanceMarker.h"
#include "MouseReconciliation.h"
#include "MouseWork.h"
#include "OutsideWrites.h"
#include "RawInputProfile.h"
#include "RawInputReader.h"
#include "Selection.h"
#include "SetupSkinButton.h"
#include "SkinColours.h"
#include "SkinText.h"
#include "StartupContext.h"
#include "UserMessageEvent.h"
#include "WorkingFileRebuild.h"

using namespace orvane;

namespace {

constexpr uint32_t kCyan = 0xFFFF00;  // 0xBBGGRR
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kLargeFontHeight = 20;
// How soon what waits for the window's own device work (a profile the mouse
// announced, a quit request) looks again whether that work has ended.
constexpr std::chrono::milliseconds kBusyRetry{50};
const QString kCommandPicture = QStringLiteral("/central/btn_02_17.png");

// Cuts the text to capacity - 1 units and terminates it, so a field of 64 takes at most 63. The
// capacity must be at least 1.
void CopyText(char16_t* field, int capacity, const QString& text) {
    const int n = std::min(int(text.size()), capacity - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, field);
    field[n] = 0;
}

// A fixed-size text field that may fill its whole capacity without a terminator.
template <size_t N>
QString FieldText(const char16_t (&field)[N]) {
    return QString::fromUtf16(field, qsizetype(std::find(field, field + N, u'\0') - field));
}

void OpenWithDesktop(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace

// Context and selection are kept as references and used again in the destructor, so both must
// outlive the window.
COrvane2Dlg::COrvane2Dlg(StartupContext& context, Selection& selection, Sleeper& sleeper)
    : CSkinDialog(nullptr, SkinKind::Popup),
      m_context(context),
      m_selection(selection),
      m_transfer(context.Hid, sleeper, context.Dumps()),
      m_commands(context.Hid) {}

COrvane2Dlg::~COrvane2Dlg() {
    // The reader goes first, because its callback posts events to this window.
    m_rawInput.reset();
    // The selection outlives this window. Deleting the panels here also sets its pointers to null,
    // which would dangle if the panels merely went with their parent.
    m_selection.Panels.DestroyAll();
    // the store objects go while the store library is still loaded
    m_selection.Devices.ReleaseAll();
    if (m_marker) m_marker->Destroy();
    // Cleared only while it still points here, so another window's entry is left alone.
    if (m_context.MainWindow == this) m_context.MainWindow = nullptr;
}

DeviceRecord* COrvane2Dlg::Record() const { return m_selection.Record(); }

void COrvane2Dlg::OnInitDialog() {
    m_context.MainWindow = this;
    setWindowIcon(QIcon(
        QPixmap::fromImage(LoadIconPicture(m_context.ResourceFolder + QStringLiteral("/Orvane2.png")))));
    m_marker = std::make_unique<InstanceMarker>(
        [this](const MarkerRequest& request) { return OnMarkerRequest(request); });
    m_marker->Create();
    setWindowTitle(QStringLiteral("Orvane II"));

    m_fontLarge = SkinFont(kLargeFontHeight);
    m_selection.CurrentDevice = 0;
    m_selection.Devices.Put(0, DeviceRecord::Create(m_context.CreatePelmar, m_context.Device.vendor,
                                                    m_context.Device.product, m_context.Dumps()));

    LoadBackground(QStringLiteral("/central/800_600.png"));
    SetupControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + s.width() / 2 - width() / 2, s.y() + s.height() / 4 - height() / 4);
    }

    DeviceRecord& record = *Record();
    if (!record.DescriptionUsable()) {
        // a window without profiles or buttons could show and apply nothing
        Ask(0, "Str_DeviceInfoDamaged", record.FilePath(u"__DeviceInfo.xml").string());
        m_bQuitting = true;
        return;
    }
    // a damaged working file never reaches the mouse: the mouse is read instead
    if (const auto damaged = PrepareWorkingFileRebuild(record))
        Ask(0, "Str_WorkingFileDamaged", damaged->BriefDescription());
    Reconcile(record);
    if (m_bQuitting) return;
    WatchWorkingFile(record);
    m_selection.Panels.CreateMissing(this);
    // the picture panel has no caption of its own; it shows the model the title names
    if (m_selection.Panels.Picture) m_selection.Panels.Picture->setAccessibleName(button(kTitle)->text());
    CheckTab(m_selection.CurrentProfile);

    if (m_context.RawInputAvailable) {
        m_rawInput = std::make_unique<RawInputReader>(
            [this](const QByteArray& report, const QString& name) { OnRawInput(report, name); });
        m_rawInput->Register();
    }
}

void COrvane2Dlg::SetupControls() {
    const DeviceRecord& record = *Record();
    const int w = BackgroundSize().width();
    SetupSkinButtonWithText(this, AddButton(kTitle), FieldText(record.Description().Name), {}, {}, kCyan,
                            kCyan, kCyan, CButtonST::kTextRight, 0, 0, w, 30);
    const struct {
        Control id;
        const char* letter;
        int x;
    } letters[] = {{kHelp, "H", 670}, {kAbout, "A", 700}, {kClose, "X", 730}};
    for (const auto& l : letters)
        SetupSkinButtonWithText(this, AddButton(l.id), QString::fromLatin1(l.letter), {}, {}, kWhite,
                                kRestingText, kRestingText, CButtonST::kTextCentre, l.x, 30, 20, 20);
    const struct {
        Control id;
        const char* key;
        int y;
    } commands[] = {{kAdvanced, "Str_Advanced", 650},
                    {kDump, "Str_View", 675},
                    {kApply, "Str_Apply", 700},
                    {kCancel, "Str_Cancel", 720}};
    for (const auto& c : commands)
        SetupSkinButton(this, AddButton(c.id), QString::fromLatin1(c.key), kCommandPicture, kCommandPicture,
                        kWhite, kRestingText, kRestingText, CButtonST::kTextCentre, 650, c.y, 0, 0);
    SetupSkinButton(this, AddButton(kProfileLabel), QStringLiteral("Str_Profile"), {}, {}, kRestingText,
                    kRestingText, kRestingText, CButtonST::kTextRight, 0, 27, 100, 15);
    for (int t = 0; t < kTabs; ++t) {
        CButtonST* tab = AddButton(kFirstTab + t, true);
        // a model with fewer profiles has no use for the remaining tabs
        tab->setVisible(t < record.ProfileNum());
        if (t < record.ProfileNum())
            SetupSkinButtonWithText(this, tab, QString::number(t + 1), {}, {}, kCyan, kRestingText,
                                    kRestingText, CButtonST::kTextCentre, 100 + 50 * t, 10, 50, 50);
        OnCommand(kFirstTab + t, [this, t] { OnProfileTab(t); });
        tab->SetAccessibleRole(QAccessible::PageTab);
        // named as the profile choice names profiles
        tab->setAccessibleName(
            QStringLiteral("%1 %2").arg(SkinText(QStringLiteral("Str_Profile"))).arg(t + 1));
    }
    for (int id : {int(kTitle), int(kHelp), int(kAbout), int(kClose)}) button(id)->setFont(m_fontLarge);
    // a letter on its own says little to a screen reader's listener
    for (auto [id, key] : {std::pair{kHelp, "Str_Help"}, {kAbout, "Str_About"}, {kClose, "Str_Close"}})
        button(id)->setAccessibleName(SkinText(QString::fromLatin1(key)));
    button(kDump)->setVisible(m_context.DebugMode);

    OnCommand(kApply, [this] { OnApply(); });
    OnCommand(kCancel, [this] { OnCancel(); });
    OnCommand(kClose, [this] { OnClose(); });
    OnCommand(kDump, [this] { OnDump(); });
    OnCommand(kHelp, [this] { OnHelp(); });
    OnCommand(kAbout, [this] { OnAbout(); });
    OnCommand(kAdvanced, [this] {
        CAdvancedSettingDlg advanced(this);
        advanced.DoModal();
    });
}

// The tests on the record come first, so the mouse is asked only when a device is present and no
// download runs. Attached is called directly, not through MouseWork, so the caller waits for it on
// the interface thread.
bool COrvane2Dlg::MouseReachable(const DeviceRecord& record) const {
    if (!record.DeviceID.Present() || record.DeviceID.DownloadRunning()) return false;
    BusyCursor busy;
    return m_commands.Attached(record);
}

void COrvane2Dlg::Reconcile(DeviceRecord& record) {
    if (!MouseReachable(record)) {
        Ask(0, "Str_NotFindHardware");
        return;
    }
    // held through the question too: what the answer reads or writes must meet
    // the mouse and the working file as they were compared
    std::string whyNot;
    const auto lock = MouseWork::Lock(m_context.Hid, record.Model(), "start-up", whyNot);
    if (!lock) {
        Ask(0, "Str_WriteHardwareErr", whyNot);
        return;
    }
    const ReconciliationDialogue dialogue{[this]() -> std::optional<bool> {
                                              const int answer =
                                                  Ask(CMessageDlg::kQuestion, "Str_SettingMismatch");
                                              if (m_bQuitting) return std::nullopt;
                                              return answer == 1;
                                          },
                                          [this] { Ask(0, "Str_SettingErr"); },
                                          [](const std::function<void()>& work) { MouseWork::Run(work); }};
    if (const auto profile =
            ReconcileWithMouse(m_transfer, m_commands, record, dialogue, m_selection.CurrentProfile))
        m_selection.CurrentProfile = *profile;
}

int COrvane2Dlg::Ask(int mode, const char* messageKey, const std::string& detail) {
    return CMessageDlg::Show(this, mode, QString::fromLatin1(messageKey), QString::fromStdString(detail));
}

const char* COrvane2Dlg::WriteAndSave(DeviceRecord& record) {
    const char* problem = nullptr;
    if (!MouseReachable(record)) {
        problem = "Str_NotFindHardware";
        record.KeepFlaggedPagesUnwritten();
    } else {
        bool written = false;
        MouseWork::Run([&] { written = m_transfer.WriteChangedPages(record); });
        if (!written) problem = "Str_WriteHardwareErr";
    }
    if (record.DeviceID.Present() && !record.DeviceID.DownloadRunning())
        MouseWork::Run([&] { m_commands.SetActiveProfile(record, m_selection.CurrentProfile); });
    record.SaveProfile(kWorkingFile);
    record.DiscardReferenceImage();
    return problem;
}

bool COrvane2Dlg::ApplyChanges(DeviceRecord& record) {
    const char* problem = nullptr;
    {
        std::string whyNot;
        const auto lock = MouseWork::Lock(m_context.Hid, record.Model(), "Apply", whyNot);
        if (!lock) {
            Ask(0, "Str_WriteHardwareErr", whyNot);
            return false;
        }
        // another program may have applied since: the pages to write are those that
        // differ from the working file as it is now
        record.DiscardReferenceImage();
        if (TakeOutsideChanges(record)) m_selection.Panels.RefreshButtonList();
        if (m_transfer.DetectChanges(record) == 0) return false;
        problem = WriteAndSave(record);
    }
    // with the mouse let go: what is asked of it while the box is open (a profile
    // chosen with the mouse's button) must not wait for us
    if (problem) Ask(0, problem);
    return true;
}

bool COrvane2Dlg::TakeOutsideChanges(DeviceRecord& record) {
    const OutsideWrites outside = TakeOutsideWrites(record);
    for (int p : outside.conflicting) {
        const QString profile = QStringLiteral("%1 %2").arg(SkinText(QStringLiteral("Str_Profile"))).arg(p + 1);
        if (Ask(CMessageDlg::kQuestion, "Str_ProfileChangedOutside", profile.toStdString()) == 2)
            TakeWorkingProfile(record, p);
        else
            KeepOwnProfile(record, p);
    }
    return !outside.taken.empty() || !outside.conflicting.empty();
}

void COrvane2Dlg::WatchWorkingFile(const DeviceRecord& record) {
    // the working file is replaced by a rename: its folder tells
    const QString folder = QStringLiteral("Database/VID%1_PID%2")
                               .arg(record.VendorID, 4, 16, QLatin1Char('0'))
                               .arg(record.ProductID, 4, 16, QLatin1Char('0'));
    m_workingWatch.addPath(QDir::current().filePath(folder));
    connect(&m_workingWatch, &QFileSystemWatcher::directoryChanged, this, [this] { OnWorkingFolderChanged(); });
}

void COrvane2Dlg::OnWorkingFolderChanged() {
    // a write of ours is under way: Apply meets the file as it is at its end
    if (m_bQuitting || MouseWork::Busy()) return;
    DeviceRecord* record = Record();
    if (!record) return;
    record->DiscardReferenceImage();
    const bool taken = !TakeOutsideWrites(*record).taken.empty();
    // change detection loads the working file afresh when it next runs
    record->DiscardReferenceImage();
    if (taken) m_selection.Panels.RefreshButtonList();
}

// The first comparison takes no lock, so an Apply without changes costs no wait. ApplyChanges
// compares again once it holds the lock.
void COrvane2Dlg::OnApply() {
    DeviceRecord& record = *Record();
    if (m_transfer.DetectChanges(record) == 0) return;
    if (ApplyChanges(record)) m_selection.Panels.RefreshButtonList();
}

// Edits live only in the image until Apply, so reloading the working file undoes them without
// touching the mouse. The reference image is dropped so that the next comparison starts from the
// reloaded state.
void COrvane2Dlg::OnCancel() {
    DeviceRecord& record = *Record();
    record.LoadProfile(kWorkingFile);
    record.DiscardReferenceImage();
    m_selection.Panels.RefreshButtonList();
}

void COrvane2Dlg::OnClose() {
    DeviceRecord& record = *Record();
    if (m_transfer.DetectChanges(record) > 0) {
        const int answer = Ask(CMessageDlg::kQuestion, "Str_DataChange");
        // OnQuitRequest closed the box and calls Close itself; a question left unanswered must not
        // write anything.
        if (m_bQuitting) return;
        if (answer == 1) ApplyChanges(record);
    }
    Close();
}

// Ends the dialog through the base class, since accept and reject are overridden to do nothing.
void COrvane2Dlg::Close() { QDialog::done(0); }

void COrvane2Dlg::OnApplicationRules() {
    if (m_bQuitting) return;
    CApplicationRulesDlg rules(this);
    rules.DoModal();
}

InstanceMarker::Answer COrvane2Dlg::OnMarkerRequest(const MarkerRequest& request) {
    if (request.kind == MarkerRequest::Kind::Quit || m_bQuitting || (!request.rules && NothingToLose())) {
        BeginQuit();
        return InstanceMarker::Answer::Quitting;
    }
    Raise(request.activationToken);
    if (request.rules) QTimer::singleShot(0, this, [this] { OpenAskedRules(); });
    return InstanceMarker::Answer::Raised;
}

void COrvane2Dlg::BeginQuit() {
    if (m_bQuitting) return;
    m_bQuitting = true;
    connect(&m_quitStep, &QTimer::timeout, this, &COrvane2Dlg::EndForQuit);
    m_quitStep.start(kBusyRetry);
    EndForQuit();
}

bool COrvane2Dlg::NothingToLose() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // a notice loses nothing when it closes unanswered; a question or a dialog does
        const auto* box = qobject_cast<const CMessageDlg*>(window);
        const bool notice = box && box->m_nMode != CMessageDlg::kQuestion;
        if (window != this && window->isVisible() && window->isModal() && !notice) return false;
    }
    if (MouseWork::Busy()) return false;
    DeviceRecord* record = Record();
    if (!record) return true;
    if (record->DeviceID.DownloadRunning()) return false;
    // nothing can be edited before the window is up
    return !isVisible() || m_transfer.DetectChanges(*record) == 0;
}

void COrvane2Dlg::Raise(const std::string& activationToken) {
    QWidget* top = QApplication::activeModalWidget();
    for (QWidget* window : {static_cast<QWidget*>(this), top}) {
        if (!window || !window->isVisible()) continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    if (!top || !top->isVisible()) top = this;
    // Qt's Wayland activation takes the token of the user's action from here
    if (!activationToken.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    if (top->isVisible()) top->activateWindow();
}

void COrvane2Dlg::OpenAskedRules() {
    if (m_bQuitting) return;
    const QWidget* top = QApplication::activeModalWidget();
    if (qobject_cast<const CApplicationRulesDlg*>(top)) return;  // shown already
    if (MouseWork::Busy() || !isVisible() || (top && top != this)) {
        // the window still on its way up, device work under way or a box of the
        // window's own open: the rules come once it is answered, not over it
        QTimer::singleShot(kBusyRetry, this, [this] { OpenAskedRules(); });
        return;
    }
    OnApplicationRules();
}

void COrvane2Dlg::EndForQuit() {
    // device work and a firmware download are never cut off half-way; a box the
    // code after them opens is closed at the next step
    const DeviceRecord* record = Record();
    if (MouseWork::Busy() || (record && record->DeviceID.DownloadRunning())) return;
    // boxes open on top are closed unanswered: their questions lapse with the window
    while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* box = qobject_cast<QDialog*>(modal);
        if (!box || box == this) break;
        box->done(0);
    }
    Close();
}

// Sets every tab the model uses, not just the chosen one, so exactly one stays checked for a valid
// index.
void COrvane2Dlg::CheckTab(int tab) {
    const DeviceRecord* record = Record();
    for (int t = 0; t < kTabs && record && t < record->ProfileNum(); ++t)
        button(kFirstTab + t)->SetCheck(t == tab);
}

void COrvane2Dlg::OnProfileTab(int tab) {
    DeviceRecord& record = *Record();
    if (tab < 0 || tab >= record.ProfileNum()) return;
    if (tab == m_selection.CurrentProfile) {
        CheckTab(tab);  // the click must not leave the current tab unchecked
        return;
    }
    CheckTab(tab);
    // Changed before the refresh, so the button list is filled with the new profile already
    // current. The mouse is told last, and the choice stands even if that fails.
    m_selection.CurrentProfile = tab;
    m_selection.Panels.RefreshButtonList();
    if (!MouseReachable(record)) return;
    // a tab costs no message when another program holds the mouse: the tab
    // stays chosen, as when the mouse does not take the command
    if (const auto lock = MouseWork::Lock(m_context.Hid, record.Model(), "profile choice"))
        MouseWork::Run([&] { m_commands.SetActiveProfile(record, tab); });
}

void COrvane2Dlg::OnUserMessage(uintptr_t wParam, intptr_t lParam) {
    if (MouseWork::Busy()) {
        // device work is under way, or a box shown while we hold the mouse runs a
        // nested loop: the announcement is taken up after it
        QTimer::singleShot(kBusyRetry, this, [this, wParam, lParam] { OnUserMessage(wParam, lParam); });
        return;
    }
    if (lParam >= 0 && lParam < kTabs) OnProfileTab(int(lParam));
}

void COrvane2Dlg::OnRawInput(const QByteArray& report, const QString& deviceName) {
    // Posted rather than called, so the profile change runs from the event loop after the reader's
    // callback has returned. Qt takes ownership of the event.
    if (const auto profile = ProfileAnnounced(report, deviceName, m_context.Device))
        QCoreApplication::postEvent(this, new UserMessageEvent(0, *profile));
}

void COrvane2Dlg::OnAbout() {
    DeviceRecord& record = *Record();
    ProductInfo info{};
    CopyText(info.ProductName, 64, FieldText(record.Description().Name));
    CopyText(info.File, 64, QString::fromLatin1(kVersion));
    std::optional<DeviceVersions> versions;
    if (MouseReachable(record))
        if (const auto lock = MouseWork::Lock(m_context.Hid, record.Model(), "About"))
            MouseWork::Run([&] { versions = m_commands.GetVersions(record); });
    if (versions) {
        CopyText(info.FirmWare, 64, QString::asprintf("%02x", versions->firmware));
        CopyText(info.HardWare, 64, QString::asprintf("%02x", versions->hardware));
    }
    if (record.Store) record.Store->WriteProductInfo(&info);
    // a browser shows the page only once its style sheet has been applied
    const QString page = m_context.DataFolder + QStringLiteral("/Help/about.html");
    std::string error;
    if (m_aboutPage.Render(
            QFile::encodeName(m_context.ProgramFolder).toStdString(),
            QFile::encodeName(m_context.ProgramFolder + QStringLiteral("/Help")).toStdString(),
            QFile::encodeName(m_context.DataFolder + QStringLiteral("/Help/About/file.xml")).toStdString(),
            QFile::encodeName(page).toStdString(), error))
        OpenWithDesktop(page);
    else
        OpenWithDesktop(m_context.ProgramFolder + QStringLiteral("/Help/about.xml"));
}

void COrvane2Dlg::OnHelp() { OpenWithDesktop(HelpPage(m_context.ProgramFolder, m_context.Language)); }

void COrvane2Dlg::OnDump() { DiagnosticDumps(m_context.Dumps()).DumpImage(*Record()); }
