// The names of a device folder as the file chooser and the advanced settings see
// them: the store's listings read out of their name slots, the names the program
// keeps for its own files, and whether a configuration of a given name exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class DeviceRecord;

// Name slots of the chooser's list and of the advanced settings' look-ups, the
// slot that ends the list included.
inline constexpr int kChooserSlots = 50;
inline constexpr int kLookupSlots = 100;

enum class FolderListing { Profiles, Firmware, Bitmaps };

// The working file, the factory configuration and the device description: a
// user's configuration never takes one of these names.
bool IsReservedProfileName(std::u16string_view fileName);

// The file names (with extension) the store lists for the record's device folder
// into `slots` name slots, in the store's order; nothing when the record has no
// store.
std::optional<std::vector<std::u16string>> ListDeviceFolder(const DeviceRecord& record, FolderListing listing,
                                                            int slots);

// The profile listing without the reserved names.
std::optional<std::vector<std::u16string>> ListUserProfiles(const DeviceRecord& record, int slots);

// Whether `fileName` is a user configuration of `deviceFolder`: listed by the
// store, or present though the listing cannot carry it (a name longer than a
// slot, or a folder holding more files than the look-up's slots). A reserved
// name is never a user configuration.
bool UserProfileExists(const DeviceRecord& record, const std::filesystem::path& deviceFolder,
                       std::u16string_view fileName);

}  // namespace orvane
