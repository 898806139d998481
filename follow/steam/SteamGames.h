// The games Steam has installed, by name: the app manifests
// (steamapps/appmanifest_<appid>.acf) of every Steam library that a Steam
// installation of the user's lists in steamapps/libraryfolders.vdf, the
// installation's own steamapps folder among them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvane {

struct SteamGame {
    unsigned long appid = 0;
    std::string name;
    std::string installdir;

    // The application id Proton gives the game's windows, which a rule names.
    std::string WindowId() const { return "steam_app_" + std::to_string(appid); }
    bool operator==(const SteamGame&) const = default;
};

class SteamGames {
public:
    // Where Steam keeps its files below `home`: the native package's folder,
    // the older ~/.steam/steam and Flatpak's.
    static std::vector<std::filesystem::path> InstallationsBelow(const std::filesystem::path& home);

    // The games of every installation of `installations` that exists, each
    // appid once, sorted by name without regard to letter case. A manifest or
    // list of libraries that cannot be read, or lacks appid or name, is named
    // on `warn` and skipped; the others are listed all the same.
    static std::vector<SteamGame> Installed(const std::vector<std::filesystem::path>& installations,
                                            const std::function<void(const std::string&)>& warn);
};

}  // namespace orvane
