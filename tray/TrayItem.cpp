#include "TrayItem.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QProcess>
#include <iostream>

#include "DeviceRecord.h"
#include "DirectMouse.h"
#include "TrayIconPicture.h"
#include "TrayToolTip.h"

namespace orvane {

TrayItem::TrayItem(const TraySetup& setup, QDBusConnection bus) : m_setup(setup), m_follower(std::move(bus)) {
    m_profileGroup = new QActionGroup(this);
    m_profileGroup->setExclusive(true);
    m_menu.addSeparator();
    m_following = m_menu.addAction(setup.texts.following);
    m_following->setCheckable(true);
    connect(m_following, &QAction::triggered, this, &TrayItem::ToggleFollowing);
    connect(m_menu.addAction(setup.texts.rules), &QAction::triggered, this,
            [this] { StartManager({QStringLiteral("--application-rules")}); });
    connect(m_menu.addAction(setup.texts.openManager), &QAction::triggered, this,
            [this] { StartManager({}); });
    m_menu.addSeparator();
    connect(m_menu.addAction(setup.texts.quit), &QAction::triggered, qApp, &QCoreApplication::quit);
    m_icon.setContextMenu(&m_menu);

    connect(&m_follower, &FollowerClient::Changed, this, &TrayItem::UseFollower);
    connect(&m_follower, &FollowerClient::Failed, this, [](const QString& message) {
        std::cerr << "orvane2-tray: " << message.toStdString() << std::endl;
    });
    UseFollower();
}

TrayItem::~TrayItem() = default;

void TrayItem::UseFollower() {
    // the follower owns the mouse's announcements while it runs; without it the tray reads them
    if (m_follower.Running()) {
        m_direct.reset();
    } else if (!m_direct) {
        m_direct = std::make_unique<DirectMouse>(m_setup.hid, m_setup.record);
        connect(m_direct.get(), &DirectMouse::Changed, this, &TrayItem::Refresh);
        connect(m_direct.get(), &DirectMouse::Failed, this, [](const QString& message) {
            std::cerr << "orvane2-tray: " << message.toStdString() << std::endl;
        });
    }
    Refresh();
}

TrayState TrayItem::Current() const {
    if (m_follower.Running()) return m_follower.State();
    TrayState state;
    state.profileCount = m_setup.record.ProfileNum();
    if (m_direct) {
        state.mouseConnected = m_direct->Connected();
        state.activeProfile = m_direct->ActiveProfile();
    }
    return state;
}

void TrayItem::Refresh() {
    const TrayState state = Current();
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
    if (m_profileItems.size() != state.profileCount) BuildProfileItems(state.profileCount);
    for (qsizetype i = 0; i < m_profileItems.size(); ++i) {
        m_profileItems[i]->setEnabled(state.mouseConnected);
        m_profileItems[i]->setChecked(i + 1 == state.activeProfile);
    }
    m_following->setEnabled(state.followerRunning);
    m_following->setChecked(state.followerRunning && state.following);
}

void TrayItem::BuildProfileItems(int count) {
    qDeleteAll(m_profileItems);
    m_profileItems.clear();
    QAction* before = m_menu.actions().first();
    for (int profile = 1; profile <= count; ++profile) {
        auto* item = new QAction(FillIn(m_setup.texts.profile, QString::number(profile)), m_profileGroup);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, profile] { ChooseProfile(profile); });
        m_menu.insertAction(before, item);
        m_profileItems << item;
    }
}

void TrayItem::ChooseProfile(int profile) {
    if (m_follower.Running())
        m_follower.SelectProfile(profile);
    else if (m_direct)
        m_direct->SelectProfile(profile);
    // the check follows the mouse, not the click
    Refresh();
}

void TrayItem::ToggleFollowing(bool following) {
    if (m_follower.Running()) m_follower.SetFollowing(following);
    Refresh();
}

void TrayItem::StartManager(const QStringList& arguments) {
    const QString manager = QString::fromStdString((m_setup.programFolder / "Orvane2").string());
    if (!QProcess::startDetached(manager, arguments))
        std::cerr << "orvane2-tray: cannot start " << manager.toStdString() << std::endl;
}

}  // namespace orvane
