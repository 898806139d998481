/*
 * Runs a virtual mouse server on a background thread. Start listens before it creates the thread,
 * so clients can connect once it returns true. Stop ends Run, joins the thread and only then frees
 * the server the thread uses.
 */
#include "ServedMouse.h"

#include <unistd.h>

namespace orvane::test {

ServedMouse::ServedMouse(const std::string& name)
    : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
}

ServedMouse::~ServedMouse() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool ServedMouse::Start(std::string& error, std::optional<std::filesystem::path> stateFile) {
    server = std::make_unique<VirtualMouseServer>(mouse, Socket(), std::move(stateFile));
    if (!server->Listen(error)) return false;
    m_thread = std::thread([this] { server->Run(); });
    return true;
}

void ServedMouse::Stop() {
    if (server) server->Stop();
    if (m_thread.joinable()) m_thread.join();
    server.reset();
}

}  // namespace orvane::test
