/*
 * Wraps one connection to the user's bus for a program with its own poll loop. Wait and
 * WaitMilliseconds give the descriptor, events and timeout for poll, and Process then handles what
 * has arrived; its false means the connection can no longer be used.
 */
#include "SessionBus.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace orvane {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";

// Uses the monotonic clock because sd_bus_get_timeout gives its deadline on that clock.
uint64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

}  // namespace

std::unique_ptr<SessionBus> SessionBus::Open(std::string& error) {
    sd_bus* bus = nullptr;
    const int failed = sd_bus_open_user(&bus);
    if (failed < 0) {
        error = std::string("cannot reach the session bus: ") + std::strerror(-failed);
        return nullptr;
    }
    return std::unique_ptr<SessionBus>(new SessionBus(bus));
}

// Flushes first, so that queued replies and signals still go out.
SessionBus::~SessionBus() { sd_bus_flush_close_unref(m_bus); }

std::string SessionBus::NameOwner(const std::string& name) const {
    // empty, as SD_BUS_ERROR_NULL makes it (a compound literal, which C++ lacks)
    sd_bus_error failure{};
    sd_bus_message* reply = nullptr;
    std::string owner;
    const char* unique = nullptr;
    // A name without an owner comes back as an error from the daemon, so it gives "" just as a
    // failed call does.
    if (sd_bus_call_method(m_bus, kBusName, kBusPath, kBusName, "GetNameOwner", &failure, &reply, "s",
                           name.c_str()) >= 0 &&
        sd_bus_message_read(reply, "s", &unique) >= 0)
        owner = unique;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&failure);
    return owner;
}

pid_t SessionBus::OwnerProcess(const std::string& name) const {
    sd_bus_creds* creds = nullptr;
    pid_t pid = 0;
    if (sd_bus_get_name_creds(m_bus, name.c_str(), SD_BUS_CREDS_PID, &creds) >= 0)
        sd_bus_creds_get_pid(creds, &pid);
    sd_bus_creds_unref(creds);
    return pid;
}

SessionBus::Taking SessionBus::TakeName(const std::string& name, std::string& error) {
    // Without flags the request neither queues for the name nor replaces its owner, so a held name
    // fails at once with -EEXIST.
    const int taken = sd_bus_request_name(m_bus, name.c_str(), 0);
    if (taken >= 0) return Taking::Taken;
    if (taken == -EEXIST) {
        const pid_t owner = OwnerProcess(name);
        // 0 is what OwnerProcess returns when it could not learn the process.
        error = owner ? "process " + std::to_string(owner) : std::string("a process not known");
        return Taking::Held;
    }
    error = "cannot take " + name + " on the session bus: " + std::strerror(-taken);
    return Taking::Refused;
}

pollfd SessionBus::Wait() const {
    const int events = sd_bus_get_events(m_bus);
    // Falls back to waiting for input when sd-bus names no events or fails.
    return {sd_bus_get_fd(m_bus), short(events > 0 ? events : POLLIN), 0};
}

int SessionBus::WaitMilliseconds() const {
    uint64_t until = 0;
    // UINT64_MAX means no deadline, and -1 lets poll wait without limit.
    if (sd_bus_get_timeout(m_bus, &until) < 0 || until == UINT64_MAX) return -1;
    const uint64_t now = NowMicroseconds();
    if (until <= now) return 0;
    // Rounded up: 1500 microseconds left give 2 ms. Rounding down would turn the last 500 into 0
    // and make the loop spin until the deadline.
    return int(std::min<uint64_t>((until - now + 999) / 1000, INT_MAX));
}

bool SessionBus::Process() {
    // a caller flooding the connection must not keep the owner from its other
    // descriptors: what is left makes the next wait return at once
    constexpr int kMostAtOnce = 64;
    int done = 0;
    for (int handled = 0; handled < kMostAtOnce && (done = sd_bus_process(m_bus, nullptr)) > 0; ++handled) {
    }
    // `done` is 0 when nothing was left to handle, positive when the limit stopped the loop, and
    // negative on an error.
    return done >= 0 && sd_bus_is_open(m_bus) > 0;
}

}  // namespace orvane
