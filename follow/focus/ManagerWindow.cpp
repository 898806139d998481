/*
 * Compares each id with the manager's two names, ignoring case; one match suffices, and no ids
 * give false.
 */
#include "ManagerWindow.h"

#include <strings.h>

namespace orvane {

bool IsManagerWindow(const FocusIds& ids) {
    for (const std::string& id : ids)
        if (strcasecmp(id.c_str(), "Orvane2") == 0 || strcasecmp(id.c_str(), "org.orvane.Orvane2") == 0)
            return true;
    return false;
}

}  // namespace orvane
