/*
 * Joins the follower on the bus, its launcher, the shell extension and the directly read mouse
 * into one tray icon, tooltip and menu. Changes from these sources end in Refresh, which builds a
 * whole TrayState through Current and Following and shows it, so the parts of the display agree.
 * UseFollower decides where the mouse's state comes from: the follower while it runs, else a
 * DirectMouse. Two flags, m_startWhenEnabled and m_resumeWhenStarted, carry a choice made in the
 * menu over to the moment when the extension or the follower is ready.
 */
#include "TrayItem.h"

#include <QCoreApplication>
#include <QProcess>
#include <iostream>
#include <utility>

#include "DeviceRecord.h"
#include "DirectMouse.h"
#include "FollowMarker.h"
#include "ProfileLibrary.h"
#include "TrayIconPicture.h"
#include "TrayToolTip.h"

namespace orvane {

namespace {

void Complain(const QString& message) { std::cerr << "orvane2-tray: " << message.toStdString() << std::endl; }

}  // namespace

// m_extension takes its bus from m_follower, so m_follower has to be declared before it in the
// class: members are initialised in the order of declaration.
TrayItem::TrayItem(const TraySetup& setup, QDBusConnection bus)
    : m_setup(setup),
      m_follower(std::move(bus)),
      m_launcher(setup.programFolder),
      m_extension(m_follower.Bus()),
      m_menu(setup.texts) {
    connect(&m_menu, &TrayMenu::ProfileChosen, this, &TrayItem::ChooseProfile);
    connect(&m_menu, &TrayMenu::LibraryProfileChosen, this, &TrayItem::ChooseLibraryProfile);
    connect(&m_menu, &TrayMenu::FollowingChosen, this, &TrayItem::ToggleFollowing);
    connect(&m_menu, &TrayMenu::NotifyingChosen, this, &TrayItem::ToggleNotifying);
    // another program may have changed the marker or the library: the menu shows them as they are
    m_menu.ShowLibrary(LibraryNames());
    connect(m_menu.Menu(), &QMenu::aboutToShow, this, [this] { m_menu.ShowLibrary(LibraryNames()); });
    connect(m_menu.Menu(), &QMenu::aboutToShow, this, &TrayItem::Refresh);
    connect(&m_menu, &TrayMenu::ExtensionWanted, this, [this] {
        // Enabling is answered later, so the wish to start the follower is remembered until the
        // extension reports Running.
        m_startWhenEnabled = true;
        m_extension.Enable();
    });
    // Running is tested before the exchange, so other changes on the way leave the wish standing;
    // once Running is reached it is used up, even if a follower is there already.
    connect(&m_extension, &GnomeExtension::Changed, this, [this] {
        // enabled from the menu and running now: the follower can see the focus
        if (m_extension.Now() == GnomeExtension::State::Running && std::exchange(m_startWhenEnabled, false) &&
            !m_follower.Running())
            m_launcher.Start();
        Refresh();
    });
    connect(&m_extension, &GnomeExtension::Failed, this, &Complain);
    connect(&m_menu, &TrayMenu::RulesWanted, this,
            [this] { StartManager({QStringLiteral("--application-rules")}); });
    connect(&m_menu, &TrayMenu::ManagerWanted, this, [this] { StartManager({}); });
    connect(&m_menu, &TrayMenu::QuitWanted, qApp, &QCoreApplication::quit);
    m_icon.setContextMenu(m_menu.Menu());
    // a left click on the item (the panel's Activate) opens the manager, as every tray's users expect
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a double or middle click, do nothing here.
        if (reason == QSystemTrayIcon::Trigger) StartManager({});
    });

    connect(&m_follower, &FollowerClient::Changed, this, &TrayItem::UseFollower);
    connect(&m_follower, &FollowerClient::Failed, this, &Complain);
    connect(&m_launcher, &FollowerLauncher::Failed, this, [this](const FollowerEnd& end) {
        Complain(QStringLiteral("the follower did not start: ") + end.words);
        // A failed start drops the wish to resume, or a follower started later by other means
        // would be switched to following unasked.
        m_resumeWhenStarted = false;
        m_followerProblem = end;
        Refresh();
    });
    // Called once by hand: with no follower on the bus no Changed would come, and neither the
    // mouse would be read nor the icon drawn.
    UseFollower();
}

TrayItem::~TrayItem() = default;

void TrayItem::UseFollower() {
    // the follower owns the mouse's announcements while it runs; without it the tray reads them
    if (m_follower.Running()) {
        // Lets go of the mouse before anything is sent to the follower, which uses it from now on.
        m_direct.reset();
        m_launcher.Arrived();
        m_followerProblem = {};
        // a follower that was paused at the last login follows, as chosen
        if (std::exchange(m_resumeWhenStarted, false) && !m_follower.State().following)
            m_follower.SetFollowing(true);
    } else if (!m_direct && !m_follower.Asking()) {
        // Reached only when it is settled that no follower runs. While the client is still asking,
        // neither branch applies and m_direct stays as it was.
        m_direct = std::make_unique<DirectMouse>(m_setup.hid, m_setup.record);
        connect(m_direct.get(), &DirectMouse::Changed, this, &TrayItem::Refresh);
        connect(m_direct.get(), &DirectMouse::Failed, this, &Complain);
    }
    Refresh();
}

TrayState TrayItem::Current() const {
    TrayState state = Following();
    // Read from the marker file at each call, whether or not a follower runs, and laid over
    // whatever Following returned.
    state.notifying = FollowMarker(m_setup.dataFolder / kFollowNotifyFileName).Present();
    return state;
}

TrayState TrayItem::Following() const {
    // The extension and the follower's problem are filled in only below, so they are reported only
    // while no follower runs.
    if (m_follower.Running()) return m_follower.State();
    TrayState state;
    switch (m_extension.Now()) {
        case GnomeExtension::State::Off:
        case GnomeExtension::State::Unseen:
            state.extension = TrayExtension::Off;
            break;
        case GnomeExtension::State::NextLogin:
            state.extension = TrayExtension::NextLogin;
            break;
        // These leave the extension field at its default. They are listed in place of a default
        // label so that the compiler can warn about a State added later.
        case GnomeExtension::State::NoShell:
        case GnomeExtension::State::Running:
        case GnomeExtension::State::NotForThisShell:
            break;
    }
    state.profileCount = m_setup.record.ProfileNum();
    state.followerProblem = m_followerProblem.words;
    state.followerLack = m_followerProblem.lack;
    // There is no DirectMouse while a follower found at the start has yet to answer; the mouse
    // fields then keep their defaults.
    if (m_direct) {
        state.mouseConnected = m_direct->Connected();
        state.activeProfile = m_direct->ActiveProfile();
    }
    return state;
}

void TrayItem::Refresh() {
    const TrayState state = Current();
    // Without a mouse the number is always 0: unplugging at profile 3 goes from (3, true) to (0,
    // false), and a profile that changes meanwhile causes no redraw.
    const int shown = state.mouseConnected ? state.activeProfile : 0;
    // a panel is sent a new icon only when it shows something else
    if (m_drawn != std::pair(shown, state.mouseConnected)) {
        m_drawn = std::pair(shown, state.mouseConnected);
        m_icon.setIcon(DrawTrayIcon(shown, state.mouseConnected));
    }
    const QString toolTip = TrayToolTip(state, m_setup.texts);
    if (toolTip != m_toolTip) {
        m_toolTip = toolTip;
        m_icon.setToolTip(toolTip);
    }
    m_menu.Show(state);
}

// Goes to whichever side holds the mouse at the moment. With neither there, as while a follower is
// being asked for its state, the choice is dropped.
void TrayItem::ChooseProfile(int profile) {
    if (m_follower.Running())
        m_follower.SelectProfile(profile);
    else if (m_direct)
        m_direct->SelectProfile(profile);
    // the check follows the mouse, not the click
    Refresh();
}

void TrayItem::ChooseLibraryProfile(const QString& name) {
    // Without a follower this does nothing, as putting a library profile into a slot is left to
    // it.
    if (m_follower.Running()) m_follower.SelectLibraryProfile(name);
}

// Lists the library anew at each call and keeps nothing, so the menu shows profiles added or
// removed since it was last opened.
QStringList TrayItem::LibraryNames() const {
    const DeviceRecord& record = m_setup.record;
    QStringList names;
    for (const std::string& name :
         ProfileLibrary::InDataFolder(m_setup.dataFolder, record.VendorID, record.ProductID, record.ButtonNum())
             .List()
             .Names())
        names << QString::fromStdString(name);
    return names;
}

void TrayItem::ToggleFollowing(bool following) {
    if (m_follower.Running()) {
        m_follower.SetFollowing(following);
    } else {
        // Both are set before Start, because the launcher can emit Failed from within it: the
        // handler then records the new problem and clears the wish, and neither is overwritten
        // afterwards. The value of following is not looked at here, as without a follower any
        // choice means starting one.
        m_followerProblem = {};
        m_resumeWhenStarted = true;
        m_launcher.Start();
    }
    Refresh();
}

void TrayItem::ToggleNotifying(bool notifying) {
    std::string error;
    if (!FollowMarker(m_setup.dataFolder / kFollowNotifyFileName).Set(notifying, error))
        Complain(QString::fromStdString(error));
    // Also after a failed write: the marker is read again, so the check returns to what is on
    // disk.
    Refresh();
}

void TrayItem::StartManager(const QStringList& arguments) {
    const QString manager = QString::fromStdString((m_setup.programFolder / "Orvane2").string());
    // Started detached, so the manager stays open when the tray quits. False tells only that it
    // could not be started; how it ends later is not followed.
    if (!QProcess::startDetached(manager, arguments))
        std::cerr << "orvane2-tray: cannot start " << manager.toStdString() << std::endl;
}

}  // namespace orvane
