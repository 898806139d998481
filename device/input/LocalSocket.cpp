/*
 * Turns a filesystem path into a connected Unix stream socket, refusing a path that does not fit
 * an address together with its terminating zero.
 */
#include "LocalSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace orvane {

std::optional<sockaddr_un> LocalAddress(const std::string& path) {
    sockaddr_un address{};
    // A path exactly as long as the field is refused too, because the copy below also takes the
    // terminator.
    if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

int ConnectLocalSocket(const std::string& path) {
    const auto address = LocalAddress(path);
    if (!address) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace orvane
