// What the follower that runs in this session sees of the focus, asked of its
// object on the session bus: for orvanectl focused, which then needs no
// desktop plug-in of its own.
#pragma once

#include <optional>
#include <string>

#include "FocusSource.h"

namespace orvane {

class SessionBus;

struct FollowersFocus {
    FocusIds focused;
    std::string focusSource;
};

// None with `error` when no follower answers.
std::optional<FollowersFocus> AskRunningFollower(SessionBus& bus, std::string& error);

}  // namespace orvane
