// The user's private runtime folder "Orvane2": $XDG_RUNTIME_DIR/Orvane2 when
// XDG_RUNTIME_DIR is an absolute path, else /tmp/Orvane2-<uid>. The manager's
// instance marker lives there.
#pragma once

#include <optional>
#include <string>

namespace orvane {

// The folder, created with mode 0700 when missing; none when it is not a real
// folder of this user closed to everybody else (a link or a folder planted in
// /tmp by another user must not lead our files elsewhere).
std::optional<std::string> PrivateRuntimeFolder();

}  // namespace orvane
