#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

class DeviceRecord;

// A damaged working file that was set aside.
struct DamagedWorkingFile {
    std::filesystem::path path;  // relative to the data folder
    std::string reason;
    std::optional<std::filesystem::path> keptAs;  // nothing when it could not be moved
    std::string moveError;                        // why not, then

    // The problem and where the file is kept, for the user.
    std::string Description() const;
    // The same with the file names alone, for a message box's little room.
    std::string BriefDescription() const;
};

// For a record whose working file did not load at its creation: sets a
// damaged one aside and starts Image over from the model's template, so that
// reading the mouse fills it in the working file's form. Nothing happens when
// the working file loaded. The damaged file when there was one.
std::optional<DamagedWorkingFile> PrepareWorkingFileRebuild(DeviceRecord& record);

}  // namespace orvane
