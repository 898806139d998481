// Binding and release of the three libraries the manager loads at run time.
#pragma once

#include <QString>
#include <functional>

namespace orvane {

class StartupContext;

// Shows one start-up failure (caption "PelmarCenter", one OK button, no owner).
using StartupMessage = std::function<void(const QString& text)>;

// In this order: makes `programFolder` the current directory and fills the folders
// of `context`, reads the language, loads libTamsel.so, libCaspel.so (and creates
// the string reader) and libCravel.so from the program folder and binds their entry
// points by name. Stops at the first failure, shows its message through `show` and
// returns false; what was bound before stays in `context` for ReleaseModules.
bool BindModules(StartupContext& context, const QString& programFolder, const StartupMessage& show);

// Unloads the HID library, unloads the keyboard hook library, deletes the string
// reader and unloads the store library, in this order, skipping whatever was never
// bound, and clears each reference.
void ReleaseModules(StartupContext& context);

}  // namespace orvane
