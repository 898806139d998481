// orvanectl follow: switches the mouse's profile to the rule of the application
// in focus until SIGTERM or SIGINT. One poll() over the focus source, the rules
// file's watcher, the mouse's input reports, a signal descriptor and a one-shot
// settle timer armed only after the focus moved, and the session bus where the
// follower serves its object: with the focus staying put nothing wakes it.
#pragma once

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "DeviceCommands.h"

namespace orvane {

class DeviceRecord;
class FocusSource;
class FollowerService;
class InputReportReader;
class PageTransfer;
class SessionBus;
class SwitchNotifier;

// alt-tab passes windows quickly: a switch waits for the focus to stay
inline constexpr std::chrono::milliseconds kSettle{150};
// The exit status once the desktop refused to show the focus for good
// (orvanectl's for a desktop without a focus source), which no restart mends.
inline constexpr int kFollowerSeesNoFocus = 4;

struct FollowerSetup {
    FocusSource& focus;
    InputReportReader& input;
    DeviceRecord& record;  // the model: its profile count, its identifiers
    const DeviceCommands& commands;
    const HidEntryPoints& hid;
    std::filesystem::path rulesFile;
    std::chrono::milliseconds settle = kSettle;
    SessionBus* bus = nullptr;           // none without a session bus
    FollowerService* service = nullptr;  // the follower's object on it
    std::string focusSourceName;         // FocusSourceName of `focus`
    // Writes library profiles into the library slots; without it a rule naming
    // one is named on `err` and does nothing.
    PageTransfer* transfer = nullptr;
    std::filesystem::path pausedFile;    // the pause's FollowMarker; empty: a pause is not kept
    SwitchNotifier* notifier = nullptr;  // none without a session bus
};

// Runs until SIGTERM or SIGINT (0), until the focus source's display or the
// session bus goes away (1), or until the desktop refuses to show the focus
// (kFollowerSeesNoFocus, the lack's word starting the last line on `err`). A rule naming a library profile
// puts it into a library slot (LibrarySlotChoice) by its changed pages only, keeping the working file equal
// to the mouse, and then selects that slot. Prints one line per switch on `out` ("steam_app_730: profile 2"),
// and problems (a bad rule line, a busy mouse) on `err`.
int RunFollower(const FollowerSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace orvane
