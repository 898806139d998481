/*
 * Builds the interface list for both forms of the mouse and checks that the flag
 * carriesConfiguration agrees with what the report descriptor itself declares, for exactly one
 * interface per form.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FeatureReportScan.h"
#include "UhidInterfaces.h"

using namespace orvane;

namespace {

TEST(UhidInterfaces, TheConfigurationReportTravelsOnTheVendorInterfaceAlone) {
    for (const bool composite : {false, true}) {
        const auto interfaces = MouseInterfaces(composite);
        for (const UhidInterface& i : interfaces)
            EXPECT_EQ(tamsel::DeclaresFeatureReport(i.reportDescriptor.data(), i.reportDescriptor.size(), 5),
                      i.carriesConfiguration)
                << "composite " << composite << ", interface " << &i - interfaces.data();
        // The loop above would also pass if no interface declared the report and none had the
        // flag; counting rules that out.
        EXPECT_EQ(std::count_if(interfaces.begin(), interfaces.end(),
                                [](const UhidInterface& i) { return i.carriesConfiguration; }),
                  1);
    }
    const auto composite = MouseInterfaces(true);
    ASSERT_EQ(composite.size(), 3u);
    EXPECT_TRUE(composite.back().carriesConfiguration)
        << "enumerated last, so that taking the first interface of the identifiers would miss it";
}

}  // namespace
