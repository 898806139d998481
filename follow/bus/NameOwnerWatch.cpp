#include "NameOwnerWatch.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "SessionBus.h"

namespace orvane {

std::unique_ptr<NameOwnerWatch> NameOwnerWatch::Watch(SessionBus& bus, const std::string& name,
                                                      Changed changed, std::string& error) {
    std::unique_ptr<NameOwnerWatch> watch(new NameOwnerWatch(name, std::move(changed)));
    // only the bus daemon can send as org.freedesktop.DBus, so no client can fake a change
    const std::string match =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
        name + "'";
    const int added = sd_bus_add_match(bus.Get(), &watch->m_slot, match.c_str(), OnOwnerChanged, watch.get());
    if (added < 0) {
        error = "cannot watch " + name + " on the session bus: " + std::strerror(-added);
        return nullptr;
    }
    // asked after the match is in place, so no change falls between the two
    watch->m_owner = bus.NameOwner(name);
    return watch;
}

NameOwnerWatch::~NameOwnerWatch() { sd_bus_slot_unref(m_slot); }

int NameOwnerWatch::OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& watch = *static_cast<NameOwnerWatch*>(self);
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0 || watch.m_name != name) return 0;
    if (watch.m_owner == after) return 0;
    watch.m_owner = after;
    if (watch.m_changed) watch.m_changed(watch.m_owner);
    return 0;
}

}  // namespace orvane
