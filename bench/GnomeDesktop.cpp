/*
 * Drives the shell through D-Bus calls to a test service on the session bus. Open has to succeed
 * first, since the other methods use its connection without testing it. Activate and IndicatorText
 * read their answer out of a reply message, release it before returning, and give nullopt when the
 * call or the reading fails.
 */
#include "GnomeDesktop.h"

#include <systemd/sd-bus.h>

namespace orvane::bench {

bool GnomeDesktop::Open(std::string& error) {
    m_bus = SessionBus::Open(error);
    if (!m_bus) return false;
    if (m_bus->NameOwner("org.orvane.Test.Shell").empty())
        return error =
                   "no GNOME Shell of the benchmark's on the session bus: run it under "
                   "bench/gnome-session.sh",
               false;
    return true;
}

std::optional<GnomeDesktop::Activation> GnomeDesktop::Activate(const std::string& id) {
    Activation when;
    when.requested = Clock::now();
    sd_bus_message* reply = nullptr;
    int64_t movedUs = -1;
    // The reply is read only if the call succeeded; after a failed call it is null, which the
    // unref below accepts.
    const bool asked =
        sd_bus_call_method(m_bus->Get(), "org.orvane.Test.Shell", "/org/orvane/Test/Shell",
                           "org.orvane.Test.Shell", "Activate", nullptr, &reply, "s", id.c_str()) >= 0 &&
        sd_bus_message_read(reply, "x", &movedUs) >= 0;
    sd_bus_message_unref(reply);
    // A negative time in the answer counts as no activation too.
    if (!asked || movedUs < 0) return std::nullopt;
    // the shell's clock is CLOCK_MONOTONIC, as steady_clock is here
    when.moved = Clock::time_point(std::chrono::microseconds(movedUs));
    return when;
}

std::optional<std::string> GnomeDesktop::IndicatorText() {
    sd_bus_message* reply = nullptr;
    std::optional<std::string> text;
    // Points into the reply, so the text is copied before the reply is released.
    const char* first = nullptr;
    // the answer is the indicator's text, then its menu's items; empty without an indicator
    if (sd_bus_call_method(m_bus->Get(), "org.orvane.Test.Shell", "/org/orvane/Test/Shell", "org.orvane.Test.Shell",
                           "Indicator", nullptr, &reply, "") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "s") >= 0 && sd_bus_message_read(reply, "s", &first) > 0)
        text = first;
    sd_bus_message_unref(reply);
    return text;
}

pid_t GnomeDesktop::ShellProcess() const { return m_bus->OwnerProcess("org.orvane.Test.Shell"); }

}  // namespace orvane::bench
