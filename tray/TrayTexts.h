// The tray's texts in the language of Setup.ini, from the string files the
// window uses.
#pragma once

#include <QString>
#include <map>

#include "FocusProblem.h"

namespace orvane {

class StringTexts;

struct TrayTexts {
    QString profile;        // "Profile %d": a menu item
    QString chosenProfile;  // "profile %d": the tooltip's last part
    QString keptProfile;    // "profile %d kept": the last part when no rule changed it
    QString rule;           // "rule %s"
    QString otherwise;      // the Otherwise line chose the profile
    QString noMouse;        // the tooltip without a mouse
    QString paused;         // the tooltip while the follower is paused
    QString following;      // the check item
    QString rules;          // opens the manager at its rules dialog
    QString openManager;
    QString quit;
    QString cannotFollow;          // "Cannot follow applications: %s", the follower's reason
    QString extensionOff;          // the tooltip while GNOME Shell's extension is off
    QString extensionNextLogin;    // the tooltip once it is enabled for the next login
    QString enableExtension;       // the menu item that enables it
    QString notify;                // the check item of notifications of a rule's switch
    QString libraryNeedsFollower;  // "... choose %s": why the library is greyed without a follower, %s the
                                   // check item
    std::map<FocusLack, QString> lacks;  // what the desktop lacks, for each lack the follower names

    // The texts of `strings` (empty where a key is missing, as the window's).
    static TrayTexts Read(const StringTexts& strings);
};

// `text` with its printf conversion (%d or %s) replaced by `value`.
QString FillIn(const QString& text, const QString& value);

}  // namespace orvane
