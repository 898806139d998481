#pragma once

#include <array>
#include <memory>

#include "DeviceRecord.h"
#include "OrvaneRecords.h"

namespace orvane {

// The slots of the handled mice. Only slot 0 is ever filled.
class DeviceTable {
public:
    DeviceRecord* At(int slot) const {
        return slot >= 0 && slot < kDeviceTableSlots ? m_slots[size_t(slot)].get() : nullptr;
    }
    void Put(int slot, std::unique_ptr<DeviceRecord> record) { m_slots.at(size_t(slot)) = std::move(record); }
    // Frees every record, deleting each store object; call before the store
    // library is unloaded.
    void ReleaseAll() {
        for (auto& slot : m_slots) slot.reset();
    }

private:
    std::array<std::unique_ptr<DeviceRecord>, kDeviceTableSlots> m_slots;
};

}  // namespace orvane
