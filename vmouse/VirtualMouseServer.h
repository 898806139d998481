#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "MouseRequests.h"
#include "VirtualMouse.h"

namespace orvane {

// Serves a VirtualMouse on a Unix stream socket (PROTOCOL.md). Requests are
// handled one at a time on the thread that calls Run(); other threads reach
// the mouse only through Inspect(), which holds the same lock.
class VirtualMouseServer {
public:
    // `stateFile` (optional) is written whenever the mouse's lasting state changes.
    VirtualMouseServer(VirtualMouse& mouse, std::filesystem::path socketPath,
                       std::optional<std::filesystem::path> stateFile);
    ~VirtualMouseServer();
    VirtualMouseServer(const VirtualMouseServer&) = delete;
    VirtualMouseServer& operator=(const VirtualMouseServer&) = delete;

    // Binds and listens; false with `error` set on failure. A stale socket file
    // left by an ended mouse is replaced; a live one is not.
    bool Listen(std::string& error);
    // Serves the report channel from `replay`, whose mouse underneath is the
    // one given to the constructor.
    void ReplayThrough(ReplayMouse& replay) { m_requests.ReplayThrough(replay); }
    // Serves until a `quit` request or Stop().
    void Run();
    // Makes Run() return; callable from any thread.
    void Stop();

    template <class F>
    auto Inspect(F&& f) {
        std::lock_guard lock(m_mutex);
        return f(m_mouse);
    }

private:
    struct Client {
        std::string pending;
        bool subscribed = false;
    };

    bool SaveState();
    void Accept();
    // False when the client is to be dropped.
    bool Serve(int fd, Client& client, bool& quit);
    void Broadcast(DeviceAddress ids, const Report& report);

    VirtualMouse& m_mouse;
    std::filesystem::path m_socketPath;
    std::optional<std::filesystem::path> m_stateFile;
    MouseRequests m_requests;
    std::mutex m_mutex;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::map<int, Client> m_clients;
};

}  // namespace orvane
