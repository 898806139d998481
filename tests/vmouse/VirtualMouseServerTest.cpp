/*
 * Drives a served virtual mouse through its socket as a client would, one text line per request
 * and one per answer. The Server fixture starts it with a state file in its own folder, and the
 * tests then check the answers, the mouse's inner state or that file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LineClient.h"
#include "MouseStateFile.h"
#include "ServedMouse.h"
#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

class Server : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(served.Start(error, served.folder / "state")) << error;
        folder = served.folder;
    }

    ServedMouse served{"vmouse-server"};
    fs::path folder;
    // Refers into served, so it must stay declared after it.
    VirtualMouse& mouse = served.mouse;
};

TEST_F(Server, ProfileChosenOnTheMouseReachesEverySubscriber) {
    LineClient reader(folder / "mouse"), second(folder / "mouse"), control(folder / "mouse");
    EXPECT_EQ(reader.Request("subscribe"), "ok");
    EXPECT_EQ(second.Request("subscribe"), "ok");
    EXPECT_EQ(control.Request("profile-report 3"), "ok");
    // The third byte, 03, is the profile that the control client asked for.
    EXPECT_EQ(reader.ReadLine(), "input 1209 0001 0702030000000000");
    EXPECT_EQ(second.ReadLine(), "input 1209 0001 0702030000000000");
    EXPECT_EQ(served.Inspect([](VirtualMouse& m) { return m.ActiveProfile(); }), 3);
}

TEST_F(Server, StateIsSavedWhenAnAccessBracketEnds) {
    LineClient client(folder / "mouse");
    EXPECT_EQ(client.Request("set 1209 0001 0509f90100000000"), "ok");
    EXPECT_EQ(client.Request("set 1209 0001 0507010005000000"), "ok");  // page 5, segment 0
    // Each report carries seven data bytes after the leading 05, so ten bring 70. Nine fill 63
    // bytes, and the tenth supplies the last one of the 64 checked below; byte 64 must stay zero.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(client.Request("set 1209 0001 05ababababababab"), "ok");
    // The bracket opened by f901 is still open, so nothing may be on disk yet; f900 closes it.
    EXPECT_FALSE(fs::exists(folder / "state"));
    EXPECT_EQ(client.Request("set 1209 0001 0509f90000000000"), "ok");

    // A fresh mouse loads the file, which proves the bytes were saved and not just held in memory.
    VirtualMouse restarted;
    std::string error;
    ASSERT_TRUE(MouseStateFile(folder / "state").Load(restarted, error)) << error;
    EXPECT_EQ(restarted.PageAt(5)[0], 0xAB);
    EXPECT_EQ(restarted.PageAt(5)[63], 0xAB);
    EXPECT_EQ(restarted.PageAt(5)[64], 0x00);
}

TEST_F(Server, LogAndQuitOverTheSocket) {
    LineClient client(folder / "mouse");
    EXPECT_EQ(client.Request("set 1209 0001 0509fe0100000000"), "ok");
    // The answer gives the number of log lines that follow, here the one set request.
    EXPECT_EQ(client.Request("log"), "ok 1");
    const auto line = client.ReadLine();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find(" set 0509fe0100000000 0 0 -"), std::string::npos) << *line;
    EXPECT_EQ(client.Request("quit"), "ok");
    EXPECT_FALSE(client.ReadLine(2000)) << "the mouse ends";
    served.Stop();
    EXPECT_TRUE(fs::exists(folder / "state"));
}

TEST_F(Server, SecondMouseOnTheSameSocketIsRefused) {
    VirtualMouse other;
    // The fixture's mouse already listens on this path, so Listen has to fail and name the cause.
    VirtualMouseServer rival(other, folder / "mouse", std::nullopt);
    std::string error;
    EXPECT_FALSE(rival.Listen(error));
    EXPECT_NE(error.find("another virtual mouse"), std::string::npos);
}

}  // namespace
