#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ButtonFunction.h"
#include "DeviceAddress.h"

namespace orvane {

// The model orvanectl addresses when no --device is given.
inline constexpr DeviceAddress kDefaultDevice{0x1209, 0x0001};

// orvanectl's command line: options may stand before or after the command word.
struct CtlOptions {
    std::string command;
    std::vector<std::string> arguments;
    DeviceAddress device = kDefaultDevice;
    std::optional<int> profile;             // 1-based as typed
    bool allProfiles = false;               // --profile all, for logo
    std::optional<ClickMode> mode;          // --mode, for button
    std::optional<int> waitSeconds;         // --wait, for focused
    std::optional<std::string> recordPath;  // --record: every report exchanged goes there
    bool help = false;
    bool version = false;  // --version
};

// True for the commands that talk to the mouse or rewrite the working file from
// it: the whole command runs under the mouse's lock.
bool HoldsMouseLock(const CtlOptions& options);

// The options, or none with `error` saying what is wrong.
std::optional<CtlOptions> ParseCtlOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace orvane
