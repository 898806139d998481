/*
 * Joins the private runtime folder and the marker name, passing a refusal on.
 */
#include "MarkerFolder.h"

namespace orvane {

std::optional<std::string> MarkerSocketPath() {
    const auto folder = PrivateRuntimeFolder();
    if (!folder) return std::nullopt;
    return *folder + "/" + kMarkerName;
}

}  // namespace orvane
