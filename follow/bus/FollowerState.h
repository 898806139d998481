// What the follower shows of itself on the session bus, as properties of its
// object; each change is announced with PropertiesChanged.
#pragma once

#include <string>

#include "FocusSource.h"

namespace orvane {

struct FollowerState {
    unsigned activeProfile = 0;  // the mouse's profile from 1; 0 when unknown or no mouse
    unsigned profileCount = 0;
    bool mouseConnected = false;
    // The id whose rule decided the profile, and that rule: its pattern,
    // "otherwise", or "keep" (no rule matched, and Otherwise left the profile as
    // it was); both "" when the follower did not decide it.
    std::string application;
    std::string rule;
    bool following = true;
    FocusIds focused;         // what the focus source saw last
    std::string focusSource;  // which source that is, as FocusSourceName says

    bool operator==(const FollowerState&) const = default;
};

// What the bus face asks of the follower on its callers' behalf.
class FollowerControl {
public:
    enum class Selection { Selected, OutOfRange, NoSuchProfile, Busy, NoMouse, Failed };

    virtual ~FollowerControl() = default;
    // Selects `profile` (from 1) on the mouse as the user's own choice.
    virtual Selection SelectProfile(unsigned profile) = 0;
    // Puts the library profile `name` into a library slot, as a rule naming it
    // would, and selects that slot as the user's own choice; NoSuchProfile when
    // the library has none of that name.
    virtual Selection SelectLibraryProfile(const std::string& name) = 0;
    // Pauses (false) or resumes (true) following the focus.
    virtual void SetFollowing(bool following) = 0;
    // A report of the desktop went to the FocusReports: it is to be taken now.
    virtual void FocusReported() = 0;
    // The state after what was asked, which the next caller is to see.
    virtual FollowerState State() const = 0;
};

}  // namespace orvane
