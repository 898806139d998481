// The tray item: the icon, its tooltip and its menu, fed by the follower when
// one runs on the session bus and by the mouse itself otherwise.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSystemTrayIcon>
#include <filesystem>
#include <memory>
#include <optional>

#include "FollowerClient.h"
#include "FollowerLauncher.h"
#include "GnomeExtension.h"
#include "HidEntryPoints.h"
#include "TrayMenu.h"
#include "TrayState.h"
#include "TrayTexts.h"

namespace orvane {

class DeviceRecord;
class DirectMouse;

struct TraySetup {
    const HidEntryPoints& hid;
    const DeviceRecord& record;  // the model: its identifiers and profile count
    TrayTexts texts;
    std::filesystem::path programFolder;  // where the manager Orvane2 lies
    std::filesystem::path dataFolder;     // the follower's: its markers lie there
};

class TrayItem : public QObject {
    Q_OBJECT
public:
    TrayItem(const TraySetup& setup, QDBusConnection bus);
    ~TrayItem() override;

    void Show() { m_icon.show(); }

private:
    TrayState Current() const;
    // What the follower says, or the mouse without one.
    TrayState Following() const;
    // Brings the icon, the tooltip and the menu to the current state.
    void Refresh();
    void UseFollower();
    void ChooseProfile(int profile);
    // Through the follower alone, which puts it into a library slot.
    void ChooseLibraryProfile(const QString& name);
    // The names of the model's library profiles, in the library's order.
    QStringList LibraryNames() const;
    void ToggleFollowing(bool following);
    void ToggleNotifying(bool notifying);
    // Starts the manager of the program folder, without a shell, not waited for.
    void StartManager(const QStringList& arguments);

    const TraySetup& m_setup;
    FollowerClient m_follower;
    FollowerLauncher m_launcher;
    GnomeExtension m_extension;
    FollowerEnd m_followerProblem;     // why the follower last started could not run
    bool m_resumeWhenStarted = false;  // "Follow applications" was chosen without a follower
    bool m_startWhenEnabled = false;   // the menu enabled GNOME Shell's extension
    std::unique_ptr<DirectMouse> m_direct;
    TrayMenu m_menu;  // before the icon, which shows it and goes first
    QSystemTrayIcon m_icon;
    std::optional<std::pair<int, bool>> m_drawn;  // the icon's profile and connection
    QString m_toolTip;
};

}  // namespace orvane
