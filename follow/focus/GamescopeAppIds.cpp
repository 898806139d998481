/*
 * Puts the app's id first; app 570 with classes "steam_app_570" and "game" gives "steam_app_570",
 * "game", without the repeat.
 */
#include "GamescopeAppIds.h"

#include <algorithm>

namespace orvane {

FocusIds GamescopeAppIds(uint32_t app, const FocusIds& windowClass) {
    if (app == 0) return windowClass;
    FocusIds ids{app == kSteamAppId ? std::string("steam") : "steam_app_" + std::to_string(app)};
    for (const std::string& piece : windowClass)
        if (std::find(ids.begin(), ids.end(), piece) == ids.end()) ids.push_back(piece);
    return ids;
}

}  // namespace orvane
