#include "TrayMenu.h"

#include <QActionGroup>

namespace orvane {

TrayMenu::TrayMenu(const TrayTexts& texts, QObject* parent) : QObject(parent), m_texts(texts) {
    m_profileGroup = new QActionGroup(this);
    m_profileGroup->setExclusive(true);
    m_menu.addSeparator();
    m_following = m_menu.addAction(texts.following);
    m_following->setCheckable(true);
    connect(m_following, &QAction::triggered, this, &TrayMenu::FollowingChosen);
    m_notify = m_menu.addAction(texts.notify);
    m_notify->setCheckable(true);
    connect(m_notify, &QAction::triggered, this, &TrayMenu::NotifyingChosen);
    m_enableExtension = m_menu.addAction(texts.enableExtension);
    m_enableExtension->setVisible(false);
    connect(m_enableExtension, &QAction::triggered, this, &TrayMenu::ExtensionWanted);
    connect(m_menu.addAction(texts.rules), &QAction::triggered, this, &TrayMenu::RulesWanted);
    connect(m_menu.addAction(texts.openManager), &QAction::triggered, this, &TrayMenu::ManagerWanted);
    m_menu.addSeparator();
    connect(m_menu.addAction(texts.quit), &QAction::triggered, this, &TrayMenu::QuitWanted);
}

void TrayMenu::Show(const TrayState& state) {
    if (m_profileItems.size() != state.profileCount) BuildProfileItems(state.profileCount);
    for (qsizetype i = 0; i < m_profileItems.size(); ++i) {
        m_profileItems[i]->setEnabled(state.mouseConnected);
        m_profileItems[i]->setChecked(i + 1 == state.activeProfile);
    }
    m_following->setChecked(state.followerRunning && state.following);
    m_enableExtension->setVisible(state.extension == TrayExtension::Off);
    m_notify->setChecked(state.notifying);
}

void TrayMenu::BuildProfileItems(int count) {
    qDeleteAll(m_profileItems);
    m_profileItems.clear();
    QAction* before = m_menu.actions().first();
    for (int profile = 1; profile <= count; ++profile) {
        auto* item = new QAction(FillIn(m_texts.profile, QString::number(profile)), m_profileGroup);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, profile] { emit ProfileChosen(profile); });
        m_menu.insertAction(before, item);
        m_profileItems << item;
    }
}

}  // namespace orvane
