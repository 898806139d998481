// Folders of the store: everything lives under the process's current directory,
// read anew at every call, so that the program folder the manager has made
// current is the base folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace caspel {

// The current directory; nothing when it cannot be read (for example removed).
std::optional<std::string> BaseFolder();

// Base folder + "/Database/VIDvvvv_PIDpppp" with lowercase hex digits.
std::optional<std::string> DeviceFolder(uint16_t vendorId, uint16_t productId);

// A name given for a file of the device folder must stay inside it: no path
// separator, not empty, not "." or "..".
bool IsBareFileName(std::u16string_view name);

}  // namespace caspel
