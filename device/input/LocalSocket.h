// Local stream sockets by path, the way the manager's marker and the virtual
// mouse's input stream are reached.
#pragma once

#include <sys/un.h>

#include <optional>
#include <string>

namespace orvane {

// The socket address of `path`; none when the path does not fit one.
std::optional<sockaddr_un> LocalAddress(const std::string& path);

// A connected, blocking stream socket (closed on exec); -1 when nobody listens.
int ConnectLocalSocket(const std::string& path);

}  // namespace orvane
