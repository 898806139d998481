// Where the running manager's instance marker lives.
//
// The marker is the local stream socket "Orvane2_Manager" inside the user's
// private runtime folder (PrivateRuntimeFolder), so only the same user can reach
// it. Install tools speak the same protocol: connect, write "QUIT\n", close. A
// manager that takes the request answers "QUITTING\n" before it closes the
// connection; it may still finish its device work before it ends, and answers
// every further request the same way until then. A newly started manager asks
// with "OPEN" (MarkerRequest): the running one answers "QUITTING\n" when it
// ends for the newcomer, having nothing to lose, or "RAISED\n" when it stays and
// shows its window instead. A manager older than "OPEN" closes the connection
// without an answer.
#pragma once

#include <optional>
#include <string>

#include "PrivateRuntimeFolder.h"

namespace orvane {

inline constexpr char kMarkerName[] = "Orvane2_Manager";
inline constexpr char kQuitRequest[] = "QUIT\n";
inline constexpr char kQuitTaken[] = "QUITTING\n";
inline constexpr char kRaised[] = "RAISED\n";

// Full path of the marker socket; none when the folder is refused.
std::optional<std::string> MarkerSocketPath();

}  // namespace orvane
