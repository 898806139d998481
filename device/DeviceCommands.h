#pragma once

#include <cstdint>
#include <optional>

#include "DeviceAddress.h"
#include "HidEntryPoints.h"

namespace orvane {

class DeviceRecord;

struct DeviceVersions {
    uint8_t hardware = 0;
    uint8_t firmware = 0;
};

// The single commands, sent without an access bracket to the record's DeviceID.
// Each fails without traffic when DeviceID is absent or an entry point is missing.
class DeviceCommands {
public:
    explicit DeviceCommands(const HidEntryPoints& hid) : m_hid(hid) {}

    // True when a mouse with the record's DeviceID is attached.
    bool Attached(const DeviceRecord& record) const;
    bool SetActiveProfile(const DeviceRecord& record, int profileIndex) const;
    std::optional<int> GetActiveProfile(const DeviceRecord& record) const;
    std::optional<DeviceVersions> GetVersions(const DeviceRecord& record) const;
    // The checksum the mouse reports for page `page` as it holds it.
    std::optional<uint16_t> GetPageChecksum(const DeviceRecord& record, int page) const;
    // The identifiers the mouse reports for itself.
    std::optional<DeviceAddress> GetIdentity(const DeviceRecord& record) const;

private:
    HidEntryPoints m_hid;
};

}  // namespace orvane
