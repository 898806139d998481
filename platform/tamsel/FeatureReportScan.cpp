#include "FeatureReportScan.h"

#include <vector>

namespace orvane::tamsel {

namespace {

// Short-item tags (prefix byte without its size bits).
constexpr uint8_t kFeature = 0xB0;   // main item
constexpr uint8_t kReportId = 0x84;  // global item
constexpr uint8_t kPush = 0xA4;
constexpr uint8_t kPop = 0xB4;
constexpr uint8_t kLongItem = 0xFE;

}  // namespace

bool DeclaresFeatureReport(const uint8_t* descriptor, size_t size, uint8_t reportId) {
    // the report identifier is a global item, so Push and Pop save and restore it
    std::vector<unsigned> saved;
    unsigned current = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t prefix = descriptor[at];
        if (prefix == kLongItem) {
            if (at + 1 >= size) break;
            at += 3 + size_t(descriptor[at + 1]);
            continue;
        }
        const size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataSize > size) break;
        unsigned value = 0;
        for (size_t i = 0; i < dataSize; ++i) value |= unsigned(descriptor[at + 1 + i]) << (8 * i);
        switch (prefix & 0xFC) {
            case kReportId:
                current = value;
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
        at += 1 + dataSize;
    }
    return false;
}

}  // namespace orvane::tamsel
