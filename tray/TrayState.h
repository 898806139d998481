// What the tray item shows: the mouse's profile and who chose it.
#pragma once

#include <QString>

#include "FocusProblem.h"

namespace orvane {

// What the tray says of GNOME Shell's extension, which the follower needs there.
enum class TrayExtension {
    Nothing,    // not GNOME Shell, or the extension runs
    Off,        // not enabled: the menu enables it
    NextLogin,  // enabled; it runs from the next login on
};

struct TrayState {
    int activeProfile = 0;  // from 1; 0 when not known
    int profileCount = 0;
    bool mouseConnected = false;
    QString application;  // the id that made the follower choose the profile, or empty
    QString rule;         // the rule's pattern, "otherwise", "keep", or empty
    bool following = false;
    bool followerRunning = false;
    QString followerProblem;                    // why no follower could be started, or empty
    FocusLack followerLack = FocusLack::Other;  // the kind of that, where the follower named it
    TrayExtension extension = TrayExtension::Nothing;
    bool notifying = false;  // the user has notifications of a rule's switch on

    friend bool operator==(const TrayState&, const TrayState&) = default;
};

// The Rule values of the Otherwise line of the rules: it chose the profile, or
// it left the profile as it was.
inline constexpr char kOtherwiseRule[] = "otherwise";
inline constexpr char kKeepRule[] = "keep";

}  // namespace orvane
