/*
 * Turns a TrayState and the library's names into menu items, and the user's choices into signals.
 * The constructor makes the fixed items; the profile items are rebuilt when their number changes,
 * the library items when their names do. The last state is kept, since ShowLibrary can make new
 * items between two calls of Show and they must be enabled or greyed by that state.
 */
#include "TrayMenu.h"

#include <QActionGroup>

namespace orvane {

TrayMenu::TrayMenu(const TrayTexts& texts, QObject* parent) : QObject(parent), m_texts(texts) {
    m_profileGroup = new QActionGroup(this);
    m_profileGroup->setExclusive(true);
    // Stays in the menu even while hidden: ShowLibrary inserts the library's items before it, so
    // they end up between the profiles and the separator.
    m_libraryReason = m_menu.addAction(FillIn(texts.libraryNeedsFollower, texts.following));
    m_libraryReason->setEnabled(false);
    m_libraryReason->setVisible(false);
    m_menu.addSeparator();
    m_following = m_menu.addAction(texts.following);
    m_following->setCheckable(true);
    // triggered comes from a user's choice and not from setChecked, so Show can set the check
    // marks without sending the signal back.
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
        // The list counts from 0, profiles from 1: activeProfile 2 checks the item at index 1, and
        // 0 (not known) matches no item.
        m_profileItems[i]->setChecked(i + 1 == state.activeProfile);
    }
    m_following->setChecked(state.followerRunning && state.following);
    m_enableExtension->setVisible(state.extension == TrayExtension::Off);
    m_notify->setChecked(state.notifying);
    // Must be stored first: EnableLibraryItems reads m_state.
    m_state = state;
    EnableLibraryItems();
}

void TrayMenu::ShowLibrary(const QStringList& names) {
    QStringList shown;
    for (const QAction* item : m_libraryItems) shown << item->text();
    if (shown == names) return;
    // Deleting a QAction also takes it out of the menu.
    qDeleteAll(m_libraryItems);
    m_libraryItems.clear();
    for (const QString& name : names) {
        auto* item = new QAction(name, this);
        connect(item, &QAction::triggered, this, [this, name] { emit LibraryProfileChosen(name); });
        m_menu.insertAction(m_libraryReason, item);
        m_libraryItems << item;
    }
    EnableLibraryItems();
}

void TrayMenu::EnableLibraryItems() {
    for (QAction* item : m_libraryItems) item->setEnabled(m_state.followerRunning && m_state.mouseConnected);
    m_libraryReason->setVisible(!m_libraryItems.isEmpty() && !m_state.followerRunning);
}

void TrayMenu::BuildProfileItems(int count) {
    // The old items go before the first action is looked up, or `before` could point to one of
    // them.
    qDeleteAll(m_profileItems);
    m_profileItems.clear();
    // the profiles come first, the library below them
    QAction* before = m_menu.actions().first();
    for (int profile = 1; profile <= count; ++profile) {
        // The group as parent also makes the item a member of it, which gives the radio behaviour.
        auto* item = new QAction(FillIn(m_texts.profile, QString::number(profile)), m_profileGroup);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, profile] { emit ProfileChosen(profile); });
        m_menu.insertAction(before, item);
        m_profileItems << item;
    }
}

}  // namespace orvane
