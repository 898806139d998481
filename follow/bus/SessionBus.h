// The user's session bus through sd-bus: one connection, one descriptor that
// the owner's poll() waits on, so the bus wakes nothing while it is quiet.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <memory>
#include <string>

struct sd_bus;

namespace orvane {

class SessionBus {
public:
    // The bus of DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus; none with
    // `error` saying why.
    static std::unique_ptr<SessionBus> Open(std::string& error);
    ~SessionBus();

    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    sd_bus* Get() const { return m_bus; }

    // The unique name of the connection that owns `name`, "" when none does.
    std::string NameOwner(const std::string& name) const;
    // The process of the connection that owns `name`, 0 when unknown.
    pid_t OwnerProcess(const std::string& name) const;
    // Takes `name` for this connection: Held when another connection has it
    // (`error` names its process: "process 1234"), Refused with `error`.
    enum class Taking { Taken, Held, Refused };
    Taking TakeName(const std::string& name, std::string& error);

    // What to wait for, and at most how long (-1: no limit).
    pollfd Wait() const;
    int WaitMilliseconds() const;
    // Handles what the connection has to do without blocking, a bounded number
    // of messages at a time; false once the bus has gone away.
    bool Process();

private:
    explicit SessionBus(sd_bus* bus) : m_bus(bus) {}

    sd_bus* m_bus;
};

}  // namespace orvane
