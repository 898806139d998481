// Who owns a well-known name on the session bus (a desktop's org.kde.KWin, say),
// kept up to date from the bus daemon's NameOwnerChanged signals.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <memory>
#include <string>

namespace orvane {

class SessionBus;

class NameOwnerWatch {
public:
    // Called with the new owner's unique name, "" when the name was given up.
    using Changed = std::function<void(const std::string& owner)>;

    // Watches `name` from now on; none with `error` when the bus refuses.
    static std::unique_ptr<NameOwnerWatch> Watch(SessionBus& bus, const std::string& name, Changed changed,
                                                 std::string& error);
    ~NameOwnerWatch();

    NameOwnerWatch(const NameOwnerWatch&) = delete;
    NameOwnerWatch& operator=(const NameOwnerWatch&) = delete;

    // The unique name of the owner, "" when none.
    const std::string& Owner() const { return m_owner; }
    // Whether `sender` (a message's unique sender name) is the owner.
    bool OwnedBy(const char* sender) const { return sender && !m_owner.empty() && m_owner == sender; }

private:
    NameOwnerWatch(std::string name, Changed changed)
        : m_name(std::move(name)), m_changed(std::move(changed)) {}
    static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);

    std::string m_name;
    Changed m_changed;
    std::string m_owner;
    sd_bus_slot* m_slot = nullptr;
};

}  // namespace orvane
