/*
 * Checks a scan of raw HID report descriptors for a feature item under a given report identifier.
 * Two fixed descriptors give the plain yes and no answers; the other tests cover saved and
 * restored state, truncation and long items.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FeatureReportScan.h"

using orvane::tamsel::DeclaresFeatureReport;

namespace {

// Vendor collection: feature report 5 (7 bytes), input report 7 (7 bytes).
const std::vector<uint8_t> kConfigurationInterface = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // usage page, usage, collection
    0x85, 0x05, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x07, 0xB1, 0x02,  // feature 5
    0x85, 0x07, 0x09, 0x03, 0x95, 0x07, 0x81, 0x02,                                            // input 7
    0xC0};

// A plain mouse: buttons and axes as input, no report identifiers.
const std::vector<uint8_t> kMouseInterface = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01,
                                              0x29, 0x05, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0xC0};

TEST(FeatureReportScan, FindsTheInterfaceThatCarriesReportFive) {
    EXPECT_TRUE(DeclaresFeatureReport(kConfigurationInterface.data(), kConfigurationInterface.size(), 5));
    EXPECT_FALSE(DeclaresFeatureReport(kConfigurationInterface.data(), kConfigurationInterface.size(), 7))
        << "report 7 is an input report";
    EXPECT_FALSE(DeclaresFeatureReport(kMouseInterface.data(), kMouseInterface.size(), 5));
    EXPECT_FALSE(DeclaresFeatureReport(nullptr, 0, 5));
}

TEST(FeatureReportScan, PushAndPopRestoreTheReportIdentifier) {
    // 0xA4 saves identifier 5 and 0xB4 brings it back over the 6 set in between, so the feature
    // item 0xB1 belongs to 5.
    const std::vector<uint8_t> d = {0x85, 0x05, 0xA4, 0x85, 0x06, 0xB4, 0xB1, 0x02};
    EXPECT_TRUE(DeclaresFeatureReport(d.data(), d.size(), 5));
    EXPECT_FALSE(DeclaresFeatureReport(d.data(), d.size(), 6));
}

TEST(FeatureReportScan, DamagedDescriptorsAreReadOnlyAsFarAsTheyGo) {
    for (size_t cut = 0; cut < kConfigurationInterface.size(); ++cut) {
        const std::vector<uint8_t> d(kConfigurationInterface.begin(),
                                     kConfigurationInterface.begin() + long(cut));
        // The collection's opening takes 7 bytes and the items through 0xB1 0x02 another 15, hence
        // 22. At 21 the feature item lacks its data byte and must not count.
        EXPECT_EQ(DeclaresFeatureReport(d.data(), d.size(), 5), cut >= 22) << "cut at " << cut;
    }
    // The byte after 0xFE is the long item's data size, 255 here, while only four bytes follow the
    // tag.
    const std::vector<uint8_t> longItem = {0xFE, 0xFF, 0x00, 0x85, 0x05, 0xB1, 0x02};
    EXPECT_FALSE(DeclaresFeatureReport(longItem.data(), longItem.size(), 5))
        << "the long item swallows the rest";
}

}  // namespace
