#pragma once

#include <filesystem>
#include <optional>

namespace wendrel {

// The running manager's instance marker, a per-user local socket:
//
//   folder   $XDG_RUNTIME_DIR/Orvane2 when XDG_RUNTIME_DIR is an absolute path,
//            else /tmp/Orvane2-<uid>; it must be a real folder (not a link) owned
//            by the current user and closed to everybody else (mode 0700), or it
//            counts as "no manager"
//   socket   AF_UNIX stream socket "Orvane2_Manager" inside that folder; the marker
//            exists while a connect to it succeeds
//   request  connect, write the 5 bytes "QUIT\n", close; nothing else is spoken
//
// The manager listens on it; installtool/README.md describes the same for both sides.
class ManagerMarker {
public:
    // The socket's path, or nothing when the marker folder is missing or not private.
    static std::optional<std::filesystem::path> socketPath();

    // Asks a running manager to quit. Returns whether one took the request; with
    // no manager nothing is sent.
    static bool requestQuit();
};

}  // namespace wendrel
