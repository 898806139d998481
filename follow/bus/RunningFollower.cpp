/*
 * Reads two properties of the follower's object, one blocking call each, and gives both or none.
 */
#include "RunningFollower.h"

#include <systemd/sd-bus.h>

#include "FollowerService.h"
#include "SessionBus.h"

namespace orvane {

std::optional<FollowersFocus> AskRunningFollower(SessionBus& bus, std::string& error) {
    using Service = FollowerService;
    sd_bus_error failure{};
    char** focused = nullptr;
    char* source = nullptr;
    std::optional<FollowersFocus> answer;
    // The second property is asked for only when the first was read, so `failure` holds the error
    // of the call that failed.
    if (sd_bus_get_property_strv(bus.Get(), Service::kName, Service::kPath, Service::kInterface, "Focused",
                                 &failure, &focused) >= 0 &&
        sd_bus_get_property_string(bus.Get(), Service::kName, Service::kPath, Service::kInterface,
                                   "FocusSource", &failure, &source) >= 0) {
        answer.emplace();
        for (char** id = focused; id && *id; ++id) answer->focused.push_back(*id);
        answer->focusSource = source;
    } else {
        error = std::string("the follower in this session did not answer: ") +
                (failure.message ? failure.message : "no reply");
    }
    // Reached on success and failure alike: the list may have been read although the source was
    // not. The strings were copied above, and free accepts null.
    for (char** id = focused; id && *id; ++id) free(*id);
    free(focused);
    free(source);
    sd_bus_error_free(&failure);
    return answer;
}

}  // namespace orvane
