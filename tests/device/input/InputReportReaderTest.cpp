// The reader driven by a plain poll() loop, as a background helper drives it.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include "InputReportReader.h"
#include "LineClient.h"
#include "ServedMouse.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Waits on the reader's descriptor and drains it until a report comes or the time is up.
std::vector<InputReport> NextReports(InputReportReader& reader, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        pollfd readable{reader.Fd(), POLLIN, 0};
        poll(&readable, 1, 100);
        auto reports = reader.Drain();
        if (!reports.empty()) return reports;
    }
    return {};
}

TEST(InputReportReader, FollowsTheVirtualMouseAwayAndBack) {
    ServedMouse served("input-reader");
    std::string error;
    ASSERT_TRUE(served.Start(error)) << error;
    setenv("TAMSEL_DEVICE", ("virtual:" + served.Socket().string()).c_str(), 1);
    InputReportReader reader;
    ASSERT_TRUE(reader.Register());
    ASSERT_GE(reader.Fd(), 0);

    EXPECT_EQ(LineClient(served.Socket()).Ask("profile-report 3"), "ok");
    auto reports = NextReports(reader, 2000);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes, (std::vector<uint8_t>{0x07, 0x02, 0x03, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[0].deviceName, "VIRTUAL:VID_1209&PID_0001");

    // the mouse goes and comes back on the same path: the reader subscribes again by itself
    served.Stop();
    EXPECT_TRUE(NextReports(reader, 300).empty());
    ASSERT_TRUE(served.Start(error)) << error;
    bool subscribed = false;
    for (int i = 0; i < 50 && !subscribed; ++i) {
        EXPECT_EQ(LineClient(served.Socket()).Ask("profile-report 1"), "ok");
        reports = NextReports(reader, 100);
        subscribed = !reports.empty();
    }
    ASSERT_TRUE(subscribed) << "no report after the virtual mouse came back";
    EXPECT_EQ(reports.back().bytes[2], 1);
    unsetenv("TAMSEL_DEVICE");
}

// With no mouse and no node made, nothing wakes the owner.
TEST(InputReportReader, WithoutAMouseItSleeps) {
    unsetenv("TAMSEL_DEVICE");
    InputReportReader reader("/nonexistent-class", "/nonexistent-dev");
    EXPECT_FALSE(reader.Register());
    pollfd readable{reader.Fd(), POLLIN, 0};
    EXPECT_EQ(poll(&readable, 1, 200), 0);
    EXPECT_TRUE(reader.Drain().empty());
}

}  // namespace
