/*
 * Collects the installed games from Steam's files on disk. Installed goes through the
 * installations, LibrariesOf turns each into its steamapps folders, and ReadManifest makes a game
 * of a manifest found there. Files that cannot be used are reported through warn and skipped, so
 * that one bad file does not cost the others. Libraries are told apart by their resolved path and
 * games by appid, and the first of each counts.
 */
#include "SteamGames.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "AtomicFile.h"
#include "KeyValues.h"

namespace fs = std::filesystem;

namespace orvane {

namespace {

using Warn = std::function<void(const std::string&)>;

bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// An appid as Steam writes it: decimal digits, no sign, not 0.
std::optional<unsigned long> AppId(const std::string& text) {
    // With nine digits at most, the largest value is 999999999, which fits a 32-bit unsigned long,
    // so stoul cannot throw.
    if (!IsDigits(text) || text.size() > 9) return std::nullopt;
    const unsigned long id = std::stoul(text);
    if (id == 0) return std::nullopt;
    return id;
}

std::optional<KeyValues> ReadKeyValues(const fs::path& file, const Warn& warn) {
    const std::optional<std::string> text = ReadWholeFile(file, KeyValues::kMaxBytes);
    if (!text) {
        warn(file.string() + ": cannot be read or is larger than " +
             std::to_string(KeyValues::kMaxBytes / (1024 * 1024)) + " MiB; it is skipped");
        return std::nullopt;
    }
    std::string why;
    std::optional<KeyValues> read = KeyValues::Parse(*text, why);
    if (!read) warn(file.string() + ":" + why.substr(why.find(' ') + 1) + "; it is skipped");
    return read;
}

// The steamapps folders of the libraries `installation` lists, its own first.
std::vector<fs::path> LibrariesOf(const fs::path& installation, const Warn& warn) {
    // The early returns below still give this folder when the list is absent or cannot be used.
    std::vector<fs::path> libraries{installation / "steamapps"};
    const fs::path list = installation / "steamapps" / "libraryfolders.vdf";
    std::error_code error;
    if (!fs::exists(list, error)) return libraries;
    const std::optional<KeyValues> read = ReadKeyValues(list, warn);
    if (!read) return libraries;
    const KeyValues* folders = read->Find("libraryfolders");
    if (!folders || !folders->IsBlock()) {
        warn(list.string() + ": holds no \"libraryfolders\" block; it is skipped");
        return libraries;
    }
    // each library is a block numbered from 0 with its "path"; older lists
    // give the path as the numbered key's value
    for (const KeyValues& folder : folders->Children()) {
        if (!IsDigits(folder.Key())) continue;
        const std::optional<std::string> path = folder.IsBlock() ? folder.ValueOf("path") : folder.Value();
        // A relative path would depend on the working directory, so it is left out. The list may
        // name the installation's own folder again; Installed drops the repeat.
        if (path && fs::path(*path).is_absolute()) libraries.push_back(fs::path(*path) / "steamapps");
    }
    return libraries;
}

std::optional<SteamGame> ReadManifest(const fs::path& file, const Warn& warn) {
    const std::optional<KeyValues> read = ReadKeyValues(file, warn);
    if (!read) return std::nullopt;
    const KeyValues* state = read->Find("AppState");
    if (!state || !state->IsBlock()) {
        warn(file.string() + ": holds no \"AppState\" block; it is skipped");
        return std::nullopt;
    }
    // A missing appid becomes an empty string, which AppId refuses like other text that is not
    // digits.
    const std::optional<unsigned long> appid = AppId(state->ValueOf("appid").value_or(""));
    const std::string name = state->ValueOf("name").value_or("");
    if (!appid || name.empty()) {
        // When both are missing, only the appid is named.
        warn(file.string() + ": has no " + (appid ? "name" : "appid of digits") + "; it is skipped");
        return std::nullopt;
    }
    return SteamGame{*appid, name, state->ValueOf("installdir").value_or("")};
}

// Needs at least one character between head and tail: "appmanifest_440.acf" passes,
// "appmanifest_.acf" does not. The appid itself comes from the file's contents.
bool IsManifestName(const std::string& name) {
    constexpr std::string_view head = "appmanifest_", tail = ".acf";
    return name.size() > head.size() + tail.size() && name.starts_with(head) && name.ends_with(tail);
}

// Changes ASCII letters only, so the multibyte characters of UTF-8 names stay whole.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return text;
}

}  // namespace

// The order matters when the list goes to Installed, which keeps the game of the earlier folder
// when two hold the same appid.
std::vector<fs::path> SteamGames::InstallationsBelow(const fs::path& home) {
    return {home / ".local/share/Steam", home / ".steam/steam",
            home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"};
}

std::vector<SteamGame> SteamGames::Installed(const std::vector<fs::path>& installations, const Warn& warn) {
    std::set<fs::path> seen;  // ~/.steam/steam is often a link to another installation
    std::map<unsigned long, SteamGame> games;
    for (const fs::path& installation : installations) {
        std::error_code error;
        if (!fs::is_directory(installation, error)) continue;
        for (const fs::path& library : LibrariesOf(installation, warn)) {
            // Resolving links gives two ways to one folder the same entry in seen, so its
            // manifests are read once.
            const fs::path real = fs::weakly_canonical(library, error);
            if (error || !fs::is_directory(real, error) || !seen.insert(real).second) continue;
            // An error while listing ends this library only; the games found so far stay.
            for (fs::directory_iterator entry(real, error), end; !error && entry != end;
                 entry.increment(error)) {
                std::error_code fileError;
                if (!IsManifestName(entry->path().filename().string()) || !entry->is_regular_file(fileError))
                    continue;
                // emplace leaves an appid that is already there alone, so the manifest found first
                // wins.
                if (std::optional<SteamGame> game = ReadManifest(entry->path(), warn))
                    games.emplace(game->appid, std::move(*game));
            }
        }
    }
    std::vector<SteamGame> sorted;
    for (auto& [appid, game] : games) sorted.push_back(std::move(game));
    // The map hands the games over by appid, and the stable sort keeps that order among equal
    // names: "Portal" with 20 and "portal" with 10 come out as 10, then 20.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SteamGame& a, const SteamGame& b) { return Lower(a.name) < Lower(b.name); });
    return sorted;
}

}  // namespace orvane
