// Whether the user paused following, kept across logins: a marker file in the
// data folder, beside the rules, present while paused.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kFollowPausedFileName = "Follow.paused";

class FollowPause {
public:
    explicit FollowPause(std::filesystem::path marker) : m_marker(std::move(marker)) {}

    bool Paused() const;
    // False with `error` when the marker cannot be made or removed.
    bool Remember(bool paused, std::string& error) const;

private:
    std::filesystem::path m_marker;
};

}  // namespace orvane
