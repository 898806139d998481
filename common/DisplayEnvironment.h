// Whether the environment names a display for a Qt program's windows: without
// one, Qt ends the program with its own abort as soon as the application is made.
#pragma once

#include <cstdlib>

namespace orvane {

inline bool DisplayEnvironmentSet() {
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace orvane
