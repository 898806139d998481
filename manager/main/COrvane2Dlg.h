// The manager's main window: the model's name, one tab per profile, the child
// panels, and the commands Apply, Cancel, Advanced, Help, About and close. It alone
// writes the image to the mouse and saves the working file, and it follows a
// profile chosen on the mouse.
#pragma once

#include <QFont>
#include <QFileSystemWatcher>
#include <QTimer>
#include <memory>
#include <string>

#include "AboutPageModule.h"
#include "CSkinDialog.h"
#include "DeviceCommands.h"
#include "InstanceMarker.h"
#include "PageTransfer.h"

namespace orvane {
class DeviceRecord;
class RawInputReader;
class Selection;
class Sleeper;
class StartupContext;
}  // namespace orvane

class COrvane2Dlg : public CSkinDialog {
    Q_OBJECT
public:
    enum { IDD = 102 };
    enum Control {
        kTitle = 1007,
        kHelp = 1117,
        kAbout = 1118,
        kClose = 1120,
        kAdvanced = 1061,
        kDump = 1115,
        kApply = 1000,
        kCancel = 1001,
        kProfileLabel = 1064,
        kFirstTab = 1025,
    };
    static constexpr int kTabs = 5;
    static constexpr const char* kVersion = "2.01";

    COrvane2Dlg(orvane::StartupContext& context, orvane::Selection& selection, orvane::Sleeper& sleeper);
    ~COrvane2Dlg() override;

    // Builds the window, reconciles the mouse with the working file and creates the
    // child panels. Message boxes may run modally meanwhile.
    void OnInitDialog();
    // True once this manager takes its leave: the install tool asked it to quit,
    // or a newly started manager replaces it.
    bool QuitRequested() const { return m_bQuitting; }

    void OnApply();
    void OnCancel();
    void OnClose();
    void OnProfileTab(int tab);
    void OnAbout();
    void OnHelp();
    void OnDump();
    // The rules dialog over the window, as the tray opens it.
    void OnApplicationRules();
    // One report of raw input with the name of the device that sent it.
    void OnRawInput(const QByteArray& report, const QString& deviceName);

protected:
    void OnUserMessage(uintptr_t wParam, intptr_t lParam) override;
    // Enter, Escape and the window manager's close do nothing; only X closes.
    void accept() override {}
    void reject() override {}

private:
    void SetupControls();
    void Reconcile(orvane::DeviceRecord& record);
    // The record's DeviceID is set, no firmware download owns the mouse and the
    // mouse answers: the condition of every device call of this window.
    bool MouseReachable(const orvane::DeviceRecord& record) const;
    // Writes the changed pages, sets the active profile and saves the working
    // file; the key of the message for a missing mouse or a failed write, or null.
    const char* WriteAndSave(orvane::DeviceRecord& record);
    // Under the mouse's lock: writes what differs from the working file as it is
    // now (WriteAndSave); false when nothing was to be written or the lock could
    // not be had. Problems are reported once the lock is let go.
    bool ApplyChanges(orvane::DeviceRecord& record);
    // Takes into the image the profiles another program wrote into the working
    // file meanwhile, asking where the user has edited one too; true when any differed.
    bool TakeOutsideChanges(orvane::DeviceRecord& record);
    // Shows at once the profiles another program writes into the working file
    // (the follower putting in a library profile) that the user has not edited.
    void WatchWorkingFile(const orvane::DeviceRecord& record);
    void OnWorkingFolderChanged();
    void CheckTab(int tab);
    // `detail`, when given, is shown under the message (who holds the mouse).
    int Ask(int mode, const char* messageKey, const std::string& detail = {});
    // A request through the marker. Quit (the install tool) ends this manager;
    // a newly started manager replaces it only when the start is a plain one and
    // nothing would be lost, else the window comes to the front and shows what
    // was asked for.
    orvane::InstanceMarker::Answer OnMarkerRequest(const orvane::MarkerRequest& request);
    // Ends the window as soon as no device work runs.
    void BeginQuit();
    // Ending now would lose nothing: no question or dialog of the window's own is
    // open (a notice may be), no device work or download runs and nothing is
    // unapplied.
    bool NothingToLose();
    // Brings the window and the box over it to the front; `activationToken`, the
    // newcomer's, lets a Wayland desktop allow it.
    void Raise(const std::string& activationToken);
    // The rules dialog a newcomer asked for, once the window is up and no box of
    // its own is open; nothing when the rules show already.
    void OpenAskedRules();
    // Closes the boxes on top and the window, unless device work or a firmware
    // download still runs.
    void EndForQuit();
    void Close();
    orvane::DeviceRecord* Record() const;

    orvane::StartupContext& m_context;
    orvane::Selection& m_selection;
    orvane::PageTransfer m_transfer;
    orvane::DeviceCommands m_commands;
    orvane::AboutPageModule m_aboutPage;
    QFont m_fontLarge;
    std::unique_ptr<orvane::InstanceMarker> m_marker;
    std::unique_ptr<orvane::RawInputReader> m_rawInput;
    bool m_bQuitting = false;
    // ends the window for a quit request once it can, and any box opened after
    QTimer m_quitStep;
    QFileSystemWatcher m_workingWatch;
};
