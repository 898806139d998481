// The ids a gamescope session gives the application on screen, built in this
// one place: rules name Steam games by app id ("steam_app_570"), as Proton
// names their windows' WM_CLASS, and native games' windows have classes of
// their own.
#pragma once

#include <cstdint>

#include "FocusSource.h"

namespace orvane {

// Steam itself: its Big Picture window and its overlay.
inline constexpr uint32_t kSteamAppId = 769;

// "steam" for Steam's app id, "steam_app_<app>" for another, then the pieces
// of the app's window's WM_CLASS `windowClass` that are not among them yet;
// `windowClass` alone when no app is on screen (app 0, or gamescope not in
// Steam mode).
FocusIds GamescopeAppIds(uint32_t app, const FocusIds& windowClass);

}  // namespace orvane
