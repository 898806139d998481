/*
 * Walks a HID report descriptor once, item by item, and stops at the first feature item that
 * carries the configuration report identifier inside the top-level vendor collection. Three kinds
 * of state steer it: global values, which Push and Pop save and restore, the latest local usage,
 * and the collection depth.
 */
#include "ConfigurationInterface.h"

#include <vector>

#include "HidItemReader.h"
#include "MouseProtocol.h"

namespace orvane {

namespace {

// Short-item tags (prefix byte without its size bits).
constexpr uint8_t kUsagePage = 0x04;  // global
constexpr uint8_t kReportIdTag = 0x84;  // global
constexpr uint8_t kPush = 0xA4;
constexpr uint8_t kPop = 0xB4;
constexpr uint8_t kUsage = 0x08;       // local
constexpr uint8_t kCollection = 0xA0;  // main
constexpr uint8_t kEndCollection = 0xC0;
constexpr uint8_t kFeature = 0xB0;
// These bits give an item's type: 0xA0 & 0x0C is 0x00, a main item, while 0x84 gives 0x04 (global)
// and 0x08 gives 0x08 (local).
constexpr uint8_t kItemTypeBits = 0x0C;
constexpr uint8_t kMainItemType = 0x00;
constexpr uint32_t kApplication = 0x01;

constexpr uint32_t kVendorPage = 0x0008;
constexpr uint32_t kVendorUsage = 0x00EE;

struct Globals {
    uint32_t usagePage = 0;
    uint32_t reportId = 0;
};

}  // namespace

bool DeclaresConfigurationInterface(const uint8_t* descriptor, size_t size) {
    Globals globals;
    std::vector<Globals> pushed;
    uint32_t usage = 0;  // the last local usage, page in the upper half
    bool haveUsage = false;
    int depth = 0;
    bool inVendorCollection = false;
    HidItemReader reader(descriptor, size);
    HidItem item;
    while (reader.Next(item)) {
        switch (item.tag) {
            case kUsagePage:
                globals.usagePage = item.value;
                break;
            case kReportIdTag:
                globals.reportId = item.value;
                break;
            case kPush:
                pushed.push_back(globals);
                break;
            case kPop:
                if (!pushed.empty()) {
                    globals = pushed.back();
                    pushed.pop_back();
                }
                break;
            case kUsage:
                // A four-byte usage brings its own page in the upper half; a shorter one takes the
                // page in force, so page 0x0008 with usage 0xEE gives 0x000800EE.
                usage = item.dataSize == 4 ? item.value : (globals.usagePage << 16) | item.value;
                haveUsage = true;
                break;
            case kCollection:
                // Only a collection opened at depth 0 sets the flag. Nested ones leave it alone,
                // so a feature item deeper inside still counts.
                if (depth == 0)
                    inVendorCollection =
                        item.value == kApplication && haveUsage && usage == ((kVendorPage << 16) | kVendorUsage);
                ++depth;
                break;
            case kEndCollection:
                // An unmatched End Collection is ignored; a negative depth would keep the next
                // top-level collection from being recognised.
                if (depth > 0 && --depth == 0) inVendorCollection = false;
                break;
            case kFeature:
                if (inVendorCollection && globals.reportId == kReportId) return true;
                break;
            default:
                break;
        }
        // local items last until the next main item
        if ((item.tag & kItemTypeBits) == kMainItemType) haveUsage = false;
    }
    return false;
}

}  // namespace orvane
