/*
 * Builds the store's paths as plain strings on top of getcwd, without creating a folder or
 * checking that one exists. When the current directory cannot be read, the empty result passes
 * from BaseFolder through DeviceFolder to the caller.
 */
#include "StorePaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace caspel {

std::optional<std::string> BaseFolder() {
    std::vector<char> buffer(512);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE means only that the path did not fit, so the buffer doubles from 512 bytes and
        // getcwd runs again; another error would repeat for ever.
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::optional<std::string> DeviceFolder(uint16_t vendorId, uint16_t productId) {
    auto base = BaseFolder();
    if (!base) return std::nullopt;
    char name[48];
    // The text takes 25 characters and a terminator, as in /Database/VID1209_PID0001, so 48 bytes
    // hold it for every pair of 16-bit ids.
    std::snprintf(name, sizeof name, "/Database/VID%.4x_PID%.4x", unsigned(vendorId), unsigned(productId));
    return *base + name;
}

bool IsBareFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // The backslash is refused too: it is the separator of the files' original home.
    return name.find_first_of(u"/\\") == std::u16string_view::npos;
}

}  // namespace caspel
