/*
 * Words a profile load's outcome for the user: empty after success, otherwise the path with the
 * reason or the missing library.
 */
#include "ProfileLoad.h"

namespace orvane {

std::string ProfileLoad::Problem() const {
    switch (outcome) {
        case kLoaded:
            return {};
        case kDamaged:
            return path + " is damaged: " + reason;
        case kMissing:
            return path + ": " + reason;
        case kNoStore:
            break;
    }
    return "the store library is missing, so " + path + " cannot be read";
}

}  // namespace orvane
