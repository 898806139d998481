/*
 * Walks a HID report descriptor item by item to tell whether a top-level application collection
 * has the wanted usage page and usage. It remembers the current page and latest usage, and counts
 * nesting so that inner collections do not match.
 */
#include "ReportDescriptor.h"

namespace orvane {

namespace {

constexpr uint8_t kLongItem = 0xFE;
constexpr uint8_t kUsagePage = 0x04;   // global item, tag 0
constexpr uint8_t kUsage = 0x08;       // local item, tag 0
constexpr uint8_t kCollection = 0xA0;  // main item
constexpr uint8_t kEndCollection = 0xC0;
constexpr uint8_t kMainItemType = 0x00;
constexpr uint32_t kApplication = 0x01;

}  // namespace

bool HasApplicationCollection(const uint8_t* d, size_t size, uint16_t usagePage, uint16_t usage) {
    uint32_t page = 0;
    uint32_t lastUsage = 0;
    uint32_t lastUsagePage = 0;
    bool haveUsage = false;
    int depth = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t prefix = d[i];
        if (prefix == kLongItem) {
            if (i + 1 >= size) break;
            // Skips prefix, size byte and tag as well as the data: a size of 5 moves on 8 bytes.
            i += 3 + d[i + 1];
            continue;
        }
        // Size code 3 stands for four bytes. An item cut off by the end of the data stops the
        // walk.
        const size_t length = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (i + 1 + length > size) break;
        uint32_t value = 0;
        for (size_t b = 0; b < length; ++b) value |= uint32_t(d[i + 1 + b]) << (8 * b);
        const uint8_t tag = prefix & 0xFC;
        if (tag == kUsagePage) {
            page = value;
        } else if (tag == kUsage) {
            lastUsage = value & 0xFFFF;
            // A four-byte usage brings its own page: 0x000800EE is page 0x0008, usage 0x00EE.
            lastUsagePage = length == 4 ? value >> 16 : page;
            haveUsage = true;
        } else if (tag == kCollection) {
            if (depth == 0 && value == kApplication && haveUsage) {
                if (lastUsagePage == usagePage && lastUsage == usage) return true;
            }
            ++depth;
        } else if (tag == kEndCollection) {
            if (depth > 0) --depth;
        }
        // local items last until the next main item
        if ((prefix & 0x0C) == kMainItemType) haveUsage = false;
        i += 1 + length;
    }
    return false;
}

}  // namespace orvane
