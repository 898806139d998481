#include "FollowMarker.h"

#include <fstream>
#include <system_error>

namespace orvane {

bool FollowMarker::Present() const {
    std::error_code failed;
    return std::filesystem::exists(std::filesystem::symlink_status(m_marker, failed));
}

bool FollowMarker::Set(bool present, std::string& error) const {
    std::error_code failed;
    if (present) {
        if (Present()) return true;
        std::ofstream marker(m_marker);
        if (marker.good()) return true;
        error = "cannot write " + m_marker.string();
        return false;
    }
    std::filesystem::remove(m_marker, failed);
    if (!failed) return true;
    error = "cannot remove " + m_marker.string() + ": " + failed.message();
    return false;
}

}  // namespace orvane
