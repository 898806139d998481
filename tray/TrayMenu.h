// The tray item's menu: one radio item per profile of the model, one item per
// library profile below them (greyed with the reason while no follower runs,
// which puts them into the mouse), "Follow
// applications", "Notify of switches", "Enable the GNOME Shell extension" while it is off,
// "Application rules…", "Open Orvane2" and "Quit".
#pragma once

#include <QList>
#include <QMenu>
#include <QObject>

#include "TrayState.h"
#include "TrayTexts.h"

class QAction;
class QActionGroup;

namespace orvane {

class TrayMenu : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(const TrayTexts& texts, QObject* parent = nullptr);

    QMenu* Menu() { return &m_menu; }
    // The items as `state` has them: the mouse's profile checked, the profiles
    // enabled only with a mouse. "Follow applications" is always there: without
    // a follower it starts one.
    void Show(const TrayState& state);
    // The library's profiles by name, in this order, below the profiles.
    void ShowLibrary(const QStringList& names);

signals:
    void ProfileChosen(int profile);
    void LibraryProfileChosen(const QString& name);
    void FollowingChosen(bool following);
    void ExtensionWanted();
    void NotifyingChosen(bool notifying);
    void RulesWanted();
    void ManagerWanted();
    void QuitWanted();

private:
    void BuildProfileItems(int count);
    // Greys the library's items unless a follower runs with a mouse, and
    // says why while no follower runs.
    void EnableLibraryItems();

    const TrayTexts& m_texts;
    QMenu m_menu;
    QActionGroup* m_profileGroup = nullptr;
    QList<QAction*> m_profileItems;
    QList<QAction*> m_libraryItems;
    QAction* m_libraryReason = nullptr;  // shown while library items are there and no follower runs
    TrayState m_state;
    QAction* m_following = nullptr;
    QAction* m_enableExtension = nullptr;  // shown only while GNOME Shell's extension is off
    QAction* m_notify = nullptr;
};

}  // namespace orvane
