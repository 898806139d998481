/*
 * Tests the decision whether a report descriptor belongs to the mouse's configuration interface.
 * That takes feature report 5 inside a top-level application collection with usage 0xEE on page 8.
 * One test compares the answer with the flag stored beside each virtual mouse descriptor; the
 * other runs a table of small descriptors, many of which break a single condition.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ConfigurationInterface.h"
#include "UhidInterfaces.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

bool Declares(const Bytes& d) { return DeclaresConfigurationInterface(d.data(), d.size()); }

// Each of the virtual mouse's interfaces is told apart as the helper must: the
// vendor one carries the configuration, the boot mouse and keyboard do not.
TEST(ConfigurationInterfaceTest, TellsTheVirtualMousesInterfacesApart) {
    for (const bool composite : {false, true}) {
        for (const UhidInterface& i : MouseInterfaces(composite)) {
            EXPECT_EQ(DeclaresConfigurationInterface(i.reportDescriptor.data(), i.reportDescriptor.size()),
                      i.carriesConfiguration)
                << "composite " << composite << ", descriptor of " << i.reportDescriptor.size() << " bytes";
        }
    }
}

// The vendor collection's opening and its feature item, with what stands between.
Bytes VendorCollection(const Bytes& inside) {
    // Usage page 0x0008, its low byte first, then usage 0xEE and an application collection. The
    // closing 0xC0 added below ends only this collection, so nested ones must close themselves.
    Bytes d = {0x06, 0x08, 0x00, 0x09, 0xEE, 0xA1, 0x01};
    d.insert(d.end(), inside.begin(), inside.end());
    d.push_back(0xC0);
    return d;
}

TEST(ConfigurationInterfaceTest, OnlyReportFiveInTheVendorCollectionCounts) {
    // The usage 0xF0 between identifier and feature item plays no part in the match: the nested
    // case leaves it out and still counts.
    const Bytes feature5 = {0x85, 0x05, 0x09, 0xF0, 0xB1, 0x02};
    const struct {
        const char* what;
        // In the 4-byte usage item the bytes EE 00 08 00 read as 0x000800EE, page 8 in the upper
        // half and usage 0xEE in the lower, so no usage page item is needed.
        Bytes descriptor;
        bool declares;
    } cases[] = {
        {"feature 5 in the vendor collection", VendorCollection(feature5), true},
        {"the usage with its page in one 4-byte item",
         {0x0B, 0xEE, 0x00, 0x08, 0x00, 0xA1, 0x01, 0x85, 0x05, 0xB1, 0x02, 0xC0}, true},
        {"feature 5 in a nested collection of the vendor one",
         VendorCollection({0xA1, 0x02, 0x85, 0x05, 0xB1, 0x02, 0xC0}), true},
        {"another report identifier", VendorCollection({0x85, 0x06, 0xB1, 0x02}), false},
        {"report 5 as input, not feature", VendorCollection({0x85, 0x05, 0x81, 0x02}), false},
        {"Pop brings back report 6 after a pushed report 5",
         VendorCollection({0x85, 0x06, 0xA4, 0x85, 0x05, 0xB4, 0xB1, 0x02}), false},
        {"feature 5 after the vendor collection closed", [&] {
             // The collection is closed while still empty, so the complete feature 5 items behind
             // it fail by their position alone.
             Bytes d = VendorCollection({});
             d.insert(d.end(), feature5.begin(), feature5.end());
             return d;
         }(),
         false},
        {"feature 5 in a keyboard collection on page 8's usage 0xEE as a nested usage",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x06, 0x08, 0x00, 0x09, 0xEE, 0xA1, 0x02, 0x85, 0x05, 0xB1, 0x02,
          0xC0, 0xC0},
         false},
        {"a physical, not application, vendor collection",
         {0x06, 0x08, 0x00, 0x09, 0xEE, 0xA1, 0x00, 0x85, 0x05, 0xB1, 0x02, 0xC0}, false},
        {"cut before the feature item", [&] {
             Bytes d = VendorCollection(feature5);
             // Removes 0xB1 0x02 and the closing 0xC0, leaving 11 of 14 bytes: report identifier 5
             // is set but no feature item follows.
             d.resize(d.size() - 3);
             return d;
         }(),
         false},
        {"a long item's size running past the end", {0xFE, 0xFF, 0x00}, false},
        {"a long item stepped over", [&] {
             // A long item with one data byte: size 1, tag 0x10, data 0x00. The scan must resume
             // at offset 4, where the vendor collection begins.
             Bytes d = {0xFE, 0x01, 0x10, 0x00};
             const Bytes v = VendorCollection(feature5);
             d.insert(d.end(), v.begin(), v.end());
             return d;
         }(),
         true},
        {"empty", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Declares(c.descriptor), c.declares) << c.what;
}

}  // namespace
}  // namespace orvane
