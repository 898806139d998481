// The main window's start-up agreement between the mouse and the working file:
// compare page checksums, ask the user which side wins when they differ, then
// learn the mouse's active profile. Without Qt, so the window's handling of the
// mouse's answers can be exercised on its own.
#pragma once

#include <functional>
#include <optional>

namespace orvane {

class DeviceCommands;
class DeviceRecord;
class PageTransfer;

// How the reconciliation speaks with the user and shows that it works.
struct ReconciliationDialogue {
    // Asks "Str_SettingMismatch": true = Yes (read the mouse), false = No (write
    // the working file), nothing = the window closes meanwhile.
    std::function<std::optional<bool>()> askReadMouse;
    // Shows "Str_SettingErr": reading the mouse failed and the working file was written to it.
    std::function<void()> tellReadFailed;
    // Runs a stretch of device traffic, under a busy cursor in the window.
    std::function<void(const std::function<void()>&)> busy;
};

// Reconciles the attached mouse with the record: when the working file did not
// load at the record's creation (missing, or damaged and set aside), the mouse
// is read without a question and nothing is written to it. Returns the profile to select:
// the mouse's active profile when it answers with one below ProfileNum, 0 for
// any other answer, `currentProfile` when it does not answer; nothing when the
// window closes during the question.
std::optional<int> ReconcileWithMouse(PageTransfer& transfer, const DeviceCommands& commands,
                                      DeviceRecord& record, const ReconciliationDialogue& dialogue,
                                      int currentProfile);

}  // namespace orvane
