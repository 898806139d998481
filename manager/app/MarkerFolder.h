// Where the running manager's instance marker lives.
//
// The marker is the local stream socket "Orvane2_Manager" inside a private folder
// "Orvane2": $XDG_RUNTIME_DIR/Orvane2 when XDG_RUNTIME_DIR is an absolute path,
// else /tmp/Orvane2-<uid>. The folder is made with mode 0700 and refused when it is
// not a real folder of this user closed to everybody else, so only the same user
// can reach the marker. Install tools speak the same protocol: connect, write
// "QUIT\n", close.
#pragma once

#include <optional>
#include <string>

namespace orvane {

inline constexpr char kMarkerName[] = "Orvane2_Manager";
inline constexpr char kQuitRequest[] = "QUIT\n";

// The marker folder, created when missing; none when it cannot be made safe.
std::optional<std::string> PrivateMarkerFolder();

// Full path of the marker socket; none when the folder is refused.
std::optional<std::string> MarkerSocketPath();

}  // namespace orvane
