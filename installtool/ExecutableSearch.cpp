/*
 * Walks the PATH folders in order and returns the first candidate that passes the file checks, so
 * an earlier folder wins.
 */
#include "ExecutableSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace wendrel {

namespace {
// What a shell searches when PATH is not set at all.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";
}  // namespace

std::optional<std::filesystem::path> ExecutableSearch::find(std::string_view name) {
    const char* variable = std::getenv("PATH");
    std::string_view folders = variable ? std::string_view(variable) : kDefaultPath;
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::filesystem::path folder(folders.substr(0, colon));
        // The rest is taken before the skip below, so a skipped entry still moves the loop on:
        // "bin:/usr/bin" leaves "/usr/bin".
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (!folder.is_absolute()) continue;
        const std::filesystem::path candidate = folder / name;
        struct stat info {};
        // The regular-file test matters because a folder also passes X_OK when it may be entered.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace wendrel
