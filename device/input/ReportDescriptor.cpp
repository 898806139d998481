/*
 * Walks the items of a HID report descriptor once, carrying the current usage page, the latest
 * usage and the collection depth, and stops at the first match.
 */
#include "ReportDescriptor.h"

#include "HidItemReader.h"

namespace orvane {

namespace {

constexpr uint8_t kUsagePage = 0x04;   // global item, tag 0
constexpr uint8_t kUsage = 0x08;       // local item, tag 0
constexpr uint8_t kCollection = 0xA0;  // main item
constexpr uint8_t kEndCollection = 0xC0;
constexpr uint8_t kItemTypeBits = 0x0C;
constexpr uint8_t kMainItemType = 0x00;
constexpr uint32_t kApplication = 0x01;

}  // namespace

bool HasApplicationCollection(const uint8_t* d, size_t size, uint16_t usagePage, uint16_t usage) {
    uint32_t page = 0;
    uint32_t lastUsage = 0;
    uint32_t lastUsagePage = 0;
    bool haveUsage = false;
    int depth = 0;
    HidItemReader reader(d, size);
    HidItem item;
    while (reader.Next(item)) {
        if (item.tag == kUsagePage) {
            page = item.value;
        } else if (item.tag == kUsage) {
            lastUsage = item.value & 0xFFFF;
            // A four-byte usage brings its own page: 0x000800EE gives page 0x0008 and usage
            // 0x00EE. A shorter one takes the page current at this point.
            lastUsagePage = item.dataSize == 4 ? item.value >> 16 : page;
            haveUsage = true;
        } else if (item.tag == kCollection) {
            if (depth == 0 && item.value == kApplication && haveUsage) {
                if (lastUsagePage == usagePage && lastUsage == usage) return true;
            }
            ++depth;
        } else if (item.tag == kEndCollection) {
            // A surplus end item must not take the depth below zero, or the next top-level
            // collection would no longer be seen at depth 0.
            if (depth > 0) --depth;
        }
        // local items last until the next main item
        if ((item.tag & kItemTypeBits) == kMainItemType) haveUsage = false;
    }
    return false;
}

}  // namespace orvane
