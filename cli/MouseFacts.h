#pragma once

#include <nlohmann/json.hpp>

#include "HidEntryPoints.h"

namespace orvane {

class DeviceCommands;
class DeviceRecord;
class PageTransfer;

// What a bug report says of the mouse, read from it under the caller's lock:
// whether it is attached, its identity, versions and
// active profile, and every page as read with its checksum and the checksum
// the mouse reports; when the mouse is not attached, whether its loader is.
// Each fact that cannot be read is named under "not_read".
nlohmann::ordered_json MouseFacts(DeviceRecord& record, PageTransfer& transfer,
                                  const DeviceCommands& commands, const HidEntryPoints& hid);

// The checksum of each page built from the record's image (the working file).
nlohmann::ordered_json WorkingFileChecksums(const DeviceRecord& record);

}  // namespace orvane
