// A choice of the user about following that outlives the follower: a marker
// file in the data folder, beside the rules, present while the choice holds
// (following paused, notifications of switches on).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kFollowPausedFileName = "Follow.paused";
inline constexpr std::string_view kFollowNotifyFileName = "Follow.notify";

class FollowMarker {
public:
    explicit FollowMarker(std::filesystem::path marker) : m_marker(std::move(marker)) {}

    bool Present() const;
    // False with `error` when the marker cannot be made or removed.
    bool Set(bool present, std::string& error) const;

private:
    std::filesystem::path m_marker;
};

}  // namespace orvane
