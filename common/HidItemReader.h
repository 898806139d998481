// Walks the short items of a HID report descriptor, one at a time. Long items
// are stepped over; a damaged descriptor is read as far as its items are whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

struct HidItem {
    uint8_t tag;       // the prefix byte without its two size bits
    size_t dataSize;   // 0, 1, 2 or 4 bytes
    uint32_t value;    // the data, little-endian, zero-extended
};

class HidItemReader {
public:
    HidItemReader(const uint8_t* descriptor, size_t size) : m_descriptor(descriptor), m_size(size) {}

    // False at the end, or where an item would run past the descriptor.
    bool Next(HidItem& item) {
        constexpr uint8_t kLongItem = 0xFE;
        while (m_at < m_size) {
            const uint8_t prefix = m_descriptor[m_at];
            if (prefix == kLongItem) {
                // a long item's second byte is its data size; tag and size bytes precede the data
                if (m_at + 1 >= m_size) return false;
                m_at += 3 + size_t(m_descriptor[m_at + 1]);
                continue;
            }
            const size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
            if (m_at + 1 + dataSize > m_size) return false;
            uint32_t value = 0;
            for (size_t i = 0; i < dataSize; ++i) value |= uint32_t(m_descriptor[m_at + 1 + i]) << (8 * i);
            item = HidItem{uint8_t(prefix & 0xFC), dataSize, value};
            m_at += 1 + dataSize;
            return true;
        }
        return false;
    }

private:
    const uint8_t* m_descriptor;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace orvane
