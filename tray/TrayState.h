// What the tray item shows: the mouse's profile and who chose it.
#pragma once

#include <QString>

namespace orvane {

struct TrayState {
    int activeProfile = 0;  // from 1; 0 when not known
    int profileCount = 0;
    bool mouseConnected = false;
    QString application;  // the id that made the follower choose the profile, or empty
    QString rule;         // the rule's pattern, "otherwise", "keep", or empty
    bool following = false;
    bool followerRunning = false;

    friend bool operator==(const TrayState&, const TrayState&) = default;
};

// The Rule values of the Otherwise line of the rules: it chose the profile, or
// it left the profile as it was.
inline constexpr char kOtherwiseRule[] = "otherwise";
inline constexpr char kKeepRule[] = "keep";

}  // namespace orvane
