#include "GnomeDesktop.h"

#include <systemd/sd-bus.h>

namespace orvane::bench {

bool GnomeDesktop::Open(const std::vector<std::string>& ids, std::string& error) {
    m_bus = SessionBus::Open(error);
    if (!m_bus) return false;
    if (m_bus->NameOwner("org.orvane.Test.Shell").empty())
        return error =
                   "no GNOME Shell of the benchmark's on the session bus: run it under "
                   "bench/gnome-session.sh",
               false;
    m_ids = ids;
    for (const std::string& id : ids)
        if (!ActivateNamed(id))
            return error = "GNOME Shell has no window " + id + " that takes the focus", false;
    return true;
}

std::optional<BenchDesktop::Activation> GnomeDesktop::Activate(int application) {
    Activation when;
    when.requested = Clock::now();
    const auto moved = ActivateNamed(m_ids.at(application));
    if (!moved) return std::nullopt;
    when.published = *moved;
    return when;
}

std::optional<BenchDesktop::Clock::time_point> GnomeDesktop::ActivateNamed(const std::string& id) {
    sd_bus_message* reply = nullptr;
    int64_t movedUs = -1;
    const bool asked =
        sd_bus_call_method(m_bus->Get(), "org.orvane.Test.Shell", "/org/orvane/Test/Shell",
                           "org.orvane.Test.Shell", "Activate", nullptr, &reply, "s", id.c_str()) >= 0 &&
        sd_bus_message_read(reply, "x", &movedUs) >= 0;
    sd_bus_message_unref(reply);
    if (!asked || movedUs < 0) return std::nullopt;
    // the shell's clock is CLOCK_MONOTONIC, as steady_clock is here
    return Clock::time_point(std::chrono::microseconds(movedUs));
}

}  // namespace orvane::bench
