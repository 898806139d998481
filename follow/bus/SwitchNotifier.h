// Tells the desktop (org.freedesktop.Notifications) that a rule switched the
// mouse's profile, while the user has these notifications on (a FollowMarker,
// off by default): one at a time, each replacing the one before. The call is
// not waited for; its answer (the notification's id) comes with the bus's
// other messages.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

#include "FollowMarker.h"

namespace orvane {

class SessionBus;

class SwitchNotifier {
public:
    SwitchNotifier(SessionBus& bus, FollowMarker on) : m_bus(bus), m_on(std::move(on)) {}
    ~SwitchNotifier();

    SwitchNotifier(const SwitchNotifier&) = delete;
    SwitchNotifier& operator=(const SwitchNotifier&) = delete;

    // The rule `rule` of `application` chose `profile`, which the mouse now has.
    void Switched(const std::string& application, const std::string& rule, int profile);

private:
    static int OnAnswer(sd_bus_message* answer, void* self, sd_bus_error* error);

    SessionBus& m_bus;
    FollowMarker m_on;
    uint32_t m_shown = 0;  // the notification to replace; 0 for none
    sd_bus_slot* m_asking = nullptr;
};

}  // namespace orvane
