// Where a gamescope started on a desktop shows its game: the X display of its
// own Xwayland, which the desktop knows nothing of. gamescope hands it to what
// it starts, with GAMESCOPE_WAYLAND_DISPLAY beside it, so it is read from the
// environment of the gamescope process's descendants.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// The DISPLAY of the first descendant of process `pid` whose environment has
// GAMESCOPE_WAYLAND_DISPLAY too; empty when none (gamescope has started
// nothing yet, or is gone). `proc` is where the processes are listed.
std::string NestedGamescopeDisplay(int pid, const std::filesystem::path& proc = "/proc");

// The one gamescope process running (named "gamescope"), for desktops that do
// not tell which process a window is of; none when there is none or more
// than one, which cannot be told apart.
std::optional<int> OnlyGamescopeProcess(const std::filesystem::path& proc = "/proc");

}  // namespace orvane
