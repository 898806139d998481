#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

namespace orvane::test {

// A virtual mouse served on a socket in a fresh temporary folder by a thread of
// the test process. The folder goes when the object does.
class ServedMouse {
public:
    // `name` keeps folders of concurrent tests apart.
    explicit ServedMouse(const std::string& name);
    ~ServedMouse();

    // Serves until Stop(); false with `error` set when the socket cannot be made.
    bool Start(std::string& error, std::optional<std::filesystem::path> stateFile = std::nullopt);
    void Stop();

    std::filesystem::path Socket() const { return folder / "mouse"; }
    template <class F>
    auto Inspect(F&& f) {
        return server->Inspect(std::forward<F>(f));
    }

    std::filesystem::path folder;
    VirtualMouse mouse;
    std::unique_ptr<VirtualMouseServer> server;

private:
    std::thread m_thread;
};

}  // namespace orvane::test
