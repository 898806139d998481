#include "FeatureReportScan.h"

#include <vector>

#include "HidItemReader.h"

namespace orvane::tamsel {

namespace {

// Short-item tags (prefix byte without its size bits).
constexpr uint8_t kFeature = 0xB0;   // main item
constexpr uint8_t kReportId = 0x84;  // global item
constexpr uint8_t kPush = 0xA4;
constexpr uint8_t kPop = 0xB4;

}  // namespace

bool DeclaresFeatureReport(const uint8_t* descriptor, size_t size, uint8_t reportId) {
    // the report identifier is a global item, so Push and Pop save and restore it
    std::vector<unsigned> saved;
    unsigned current = 0;
    HidItemReader reader(descriptor, size);
    HidItem item;
    while (reader.Next(item)) {
        switch (item.tag) {
            case kReportId:
                current = item.value;
                break;
            case kPush:
                saved.push_back(current);
                break;
            case kPop:
                if (!saved.empty()) {
                    current = saved.back();
                    saved.pop_back();
                }
                break;
            case kFeature:
                if (current == reportId) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace orvane::tamsel
