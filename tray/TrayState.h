// What the tray item shows: the mouse's profile and who chose it.
#pragma once

#include <QString>

namespace orvane {

struct TrayState {
    int activeProfile = 0;  // from 1; 0 when not known
    int profileCount = 0;
    bool mouseConnected = false;
    QString application;  // the id that made the follower choose the profile, or empty
    QString rule;         // the rule's pattern, "otherwise", or empty
    bool following = false;
    bool followerRunning = false;
    QString followerProblem;  // why no follower could be started, or empty

    friend bool operator==(const TrayState&, const TrayState&) = default;
};

// The Rule value of the Otherwise line of the rules.
inline constexpr char kOtherwiseRule[] = "otherwise";

}  // namespace orvane
