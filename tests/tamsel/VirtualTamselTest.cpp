/*
 * Calls the library's three entry points by symbol and checks that they reach a VirtualMouse
 * served in the same process. The fixture starts the server on a socket in a temporary folder,
 * names that socket in TAMSEL_DEVICE and then opens the library. The tests cover a query, a failed
 * report and a server that goes away and returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "HidEntryPoints.h"
#include "SharedLibrary.h"
#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// libTamsel.so from the program folder, its backend chosen by TAMSEL_DEVICE.
class VirtualTamsel : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tamsel-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        server = std::make_unique<VirtualMouseServer>(mouse, folder / "mouse", std::nullopt);
        std::string error;
        // Listening starts before the library is opened, so the socket exists when the first call
        // connects.
        ASSERT_TRUE(server->Listen(error)) << error;
        thread = std::thread([this] { server->Run(); });
        ::setenv("TAMSEL_DEVICE", ("virtual:" + (folder / "mouse").string()).c_str(), 1);
        ASSERT_TRUE(tamsel.Open(fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "libTamsel.so", error)) << error;
        hid.IsDeviceExist = tamsel.Symbol<HidReportFn>("TAMSEL_IsDeviceExist");
        hid.SetReport = tamsel.Symbol<HidReportFn>("TAMSEL_SetReport");
        hid.GetReport = tamsel.Symbol<HidReportFn>("TAMSEL_GetReport");
        ASSERT_TRUE(hid.Complete());
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, so the server or the thread may be
        // missing.
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
        server.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    VirtualMouse mouse;
    std::unique_ptr<VirtualMouseServer> server;
    std::thread thread;
    SharedLibrary tamsel;
    HidEntryPoints hid;
};

TEST_F(VirtualTamsel, ThreeCallsReachTheVirtualMouse) {
    uint8_t report[8] = {5, 9, 0xFB, 0, 0, 0, 0, 0};
    EXPECT_NE(hid.IsDeviceExist(0x1209, 0x0001, report), 0);
    EXPECT_EQ(hid.IsDeviceExist(0x1209, 0x0003, report), 0);
    ASSERT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
    ASSERT_NE(hid.GetReport(0x1209, 0x0001, report), 0);
    // The answer holds vendor and product high byte first: 0x1209 gives 0x12, 0x09 and 0x0001 ends
    // in 0x01.
    EXPECT_EQ(report[3], 0x12);
    EXPECT_EQ(report[4], 0x09);
    EXPECT_EQ(report[6], 0x01);

    // One failure is armed: the next report fails and the one after it succeeds.
    server->Inspect([](VirtualMouse& m) { m.FailReport(1); });
    EXPECT_EQ(hid.SetReport(0x1209, 0x0001, report), 0);
    EXPECT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
}

TEST_F(VirtualTamsel, MouseGoneAndBackIsReachedAgain) {
    uint8_t report[8] = {5, 9, 0xFE, 1, 0, 0, 0, 0};
    ASSERT_NE(hid.SetReport(0x1209, 0x0001, report), 0);
    // The thread must be joined before the server it runs is freed and before `thread` is assigned
    // again.
    server->Stop();
    thread.join();
    server.reset();
    EXPECT_EQ(hid.SetReport(0x1209, 0x0001, report), 0);
    EXPECT_EQ(hid.IsDeviceExist(0x1209, 0x0001, report), 0);

    // The same `mouse` is served at the same path and the library stays open, so only the
    // connection has to be renewed.
    server = std::make_unique<VirtualMouseServer>(mouse, folder / "mouse", std::nullopt);
    std::string error;
    ASSERT_TRUE(server->Listen(error)) << error;
    thread = std::thread([this] { server->Run(); });
    EXPECT_NE(hid.SetReport(0x1209, 0x0001, report), 0) << "connects anew after a failure";
}

}  // namespace
