#include "ManagerMarker.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace wendrel {

namespace {

constexpr std::string_view kQuitRequest = "QUIT\n";

std::filesystem::path markerFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && std::filesystem::path(runtime).is_absolute()) {
        return std::filesystem::path(runtime) / "Orvane2";
    }
    return "/tmp/Orvane2-" + std::to_string(::getuid());
}

// Only a folder of our own that nobody else can enter may hold a socket we trust:
// anyone able to place a socket there could otherwise pose as the manager.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0) return true;
    std::cerr << "Wendrel: " << folder.string()
              << " is not a private folder of this user; no manager is asked to quit" << std::endl;
    return false;
}

}  // namespace

std::optional<std::filesystem::path> ManagerMarker::socketPath() {
    const std::filesystem::path folder = markerFolder();
    if (!isPrivateFolder(folder)) return std::nullopt;
    return folder / "Orvane2_Manager";
}

bool ManagerMarker::requestQuit() {
    const auto path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!path || path->string().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path->c_str(), path->string().size());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A manager too busy to accept must not hold the uninstall up for long.
    const timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        sent = ::send(fd, kQuitRequest.data(), kQuitRequest.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(kQuitRequest.size());
    }
    ::close(fd);
    return sent;
}

}  // namespace wendrel
