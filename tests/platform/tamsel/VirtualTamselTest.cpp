/*
 * Drives the real shared library through its three exported functions against a virtual mouse
 * served over a socket. The fixture starts the mouse, points the library at its socket, then loads
 * the library and resolves the functions. The tests cover a round trip, an injected failure and a
 * mouse that goes away and returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HidEntryPoints.h"
#include "ServedMouse.h"
#include "SharedLibrary.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// libTamsel.so from the program folder, its backend chosen by TAMSEL_DEVICE.
class VirtualTamsel : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(served.Start(error)) << error;
        ::setenv("TAMSEL_DEVICE", ("virtual:" + served.Socket().string()).c_str(), 1);
        // The environment variable is set before the library is opened, so the library finds it
        // whenever it looks. ORVANE_PROGRAM_DIR must be set for the test run.
        ASSERT_TRUE(tamsel.Open(fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "libTamsel.so", error))
            << error;
        hid.IsDeviceExist = tamsel.Symbol<HidReportFn>("TAMSEL_IsDeviceExist");
        hid.SetReport = tamsel.Symbol<HidReportFn>("TAMSEL_SetReport");
        hid.GetReport = tamsel.Symbol<HidReportFn>("TAMSEL_GetReport");
        ASSERT_TRUE(hid.Complete());
    }

    ServedMouse served{"tamsel"};
    SharedLibrary tamsel;
    HidEntryPoints hid;
};

TEST_F(VirtualTamsel, ThreeCallsReachTheVirtualMouse) {
    uint8_t report[8] = {5, 9, 0xFB, 0, 0, 0, 0, 0};
    EXPECT_NE(hid.IsDeviceExist(0x1209, 0x0001, report), 0);
    EXPECT_EQ(hid.IsDeviceExist(0x1209, 0x0003, report), 0);
    ASSERT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
    ASSERT_NE(hid.GetReport(0x1209, 0x0001, report), 0);
    // These bytes were zero in the request, so a get that succeeds without filling the buffer is
    // caught here.
    EXPECT_EQ(report[3], 0x12);
    EXPECT_EQ(report[4], 0x09);
    EXPECT_EQ(report[6], 0x01);

    served.Inspect([](VirtualMouse& m) { m.FailReport(1); });
    EXPECT_EQ(hid.SetReport(0x1209, 0x0001, report), 0);
    EXPECT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
}

TEST_F(VirtualTamsel, MouseGoneAndBackIsReachedAgain) {
    uint8_t report[8] = {5, 9, 0xFE, 1, 0, 0, 0, 0};
    ASSERT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
    served.Stop();
    EXPECT_EQ(hid.SetReport(0x1209, 0x0001, report), 0);
    EXPECT_EQ(hid.IsDeviceExist(0x1209, 0x0001, report), 0);

    std::string error;
    // TAMSEL_DEVICE is not set again: the library has to reach the restarted mouse through the
    // same socket path.
    ASSERT_TRUE(served.Start(error)) << error;
    EXPECT_NE(hid.SetReport(0x1209, 0x0001, report), 0) << "connects anew after a failure";
}

}  // namespace
