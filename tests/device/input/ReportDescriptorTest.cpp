/*
 * Searches HID report descriptors for an application collection with a given usage page and usage,
 * which counts only at the top level. Each case is a descriptor in hex with the expected answer,
 * covering ways to write the usage, nesting and data that ends too early.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "ReportDescriptor.h"

using orvane::HasApplicationCollection;

namespace {

struct DescriptorCase {
    const char* what;
    const char* hex;
    bool found;
};

TEST(ReportDescriptor, FindsTheNotificationCollectionAtTopLevelOnly) {
    // In HID a usage applies only to the next main item, so one already used up by an earlier item
    // must not count for a later collection. A page stays in force until it is changed.
    const DescriptorCase cases[] = {
        {"mouse, then the notification collection",
         "05010902a101850109019500c0" "05080 9eea1018507 0901 95077508 b102 c0", true},
        {"usage with its page in the upper half", "0bee000800a101c0", true},
        {"two-byte usage", "05080aee00a101c0", true},
        {"long item before it", "fe02aa1122" "050809eea101c0", true},
        {"inside another collection", "05010902a101" "050809eea101c0" "c0", false},
        {"a physical collection", "050809eea100c0", false},
        {"another usage", "050809efa101c0", false},
        {"another page", "05ff09eea101c0", false},
        {"usage consumed by an earlier main item", "050809ee8102a101c0", false},
        {"truncated", "050809", false},
        {"truncated long item", "fe", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        const QByteArray d = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
        EXPECT_EQ(HasApplicationCollection(reinterpret_cast<const uint8_t*>(d.constData()), size_t(d.size()), 0x0008,
                                           0x00EE),
                  c.found)
            << c.what;
    }
}

}  // namespace
