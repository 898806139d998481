// Who holds a mouse's node, and whether the one before died holding it.
//
// A holder of the node's lock makes a marker file in the machine's lock folder,
// named after the node (its file system's device and its inode, as /proc/locks
// names them) and the holder's process, with the holder's name in it, and
// removes it before it lets go. A marker found by the next holder was left by
// one that died, perhaps in the middle of a transfer. Every account may make
// files in that folder, so a marker counts only when its owner is an account
// that may open the node: a stranger can neither name the holder nor make the
// next one believe its predecessor died.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace orvane {

class HolderMarker {
public:
    // This process's marker for the node `nodeFd`, holding `name`; none when it
    // cannot be made: the lock holds without it, only a death goes unseen.
    static std::optional<HolderMarker> Make(const std::filesystem::path& folder, int nodeFd,
                                            const std::string& name);
    // True when a holder of `nodeFd` before us left its marker, counting only
    // those of accounts that may open the node; removes them where we may.
    // Call while holding the node's lock.
    static bool TakeLeftBehind(const std::filesystem::path& folder, int nodeFd);
    // The name in the marker of process `pid` for `nodeFd`, when it counts.
    static std::optional<std::string> NameOf(const std::filesystem::path& folder, int nodeFd, pid_t pid);

    HolderMarker(HolderMarker&& other) noexcept : m_path(std::move(other.m_path)) { other.m_path.clear(); }
    HolderMarker& operator=(HolderMarker&& other) noexcept {
        std::swap(m_path, other.m_path);
        return *this;
    }
    HolderMarker(const HolderMarker&) = delete;
    HolderMarker& operator=(const HolderMarker&) = delete;
    ~HolderMarker();

private:
    explicit HolderMarker(std::filesystem::path path) : m_path(std::move(path)) {}
    std::filesystem::path m_path;
};

}  // namespace orvane
