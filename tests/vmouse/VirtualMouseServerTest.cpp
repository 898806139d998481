#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "LineClient.h"
#include "MouseStateFile.h"
#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

class Server : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vmouse-server-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        server = std::make_unique<VirtualMouseServer>(mouse, folder / "mouse", folder / "state");
        std::string error;
        ASSERT_TRUE(server->Listen(error)) << error;
        thread = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        server->Stop();
        if (thread.joinable()) thread.join();
        server.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    VirtualMouse mouse;
    std::unique_ptr<VirtualMouseServer> server;
    std::thread thread;
};

TEST_F(Server, ProfileChosenOnTheMouseReachesEverySubscriber) {
    LineClient reader(folder / "mouse"), second(folder / "mouse"), control(folder / "mouse");
    EXPECT_EQ(reader.Request("subscribe"), "ok");
    EXPECT_EQ(second.Request("subscribe"), "ok");
    EXPECT_EQ(control.Request("profile-report 3"), "ok");
    EXPECT_EQ(reader.ReadLine(), "input 1209 0001 0702030000000000");
    EXPECT_EQ(second.ReadLine(), "input 1209 0001 0702030000000000");
    EXPECT_EQ(server->Inspect([](VirtualMouse& m) { return m.ActiveProfile(); }), 3);
}

TEST_F(Server, StateIsSavedWhenAnAccessBracketEnds) {
    LineClient client(folder / "mouse");
    EXPECT_EQ(client.Request("set 1209 0001 0509f90100000000"), "ok");
    EXPECT_EQ(client.Request("set 1209 0001 0507010005000000"), "ok");  // page 5, segment 0
    for (int i = 0; i < 10; ++i) EXPECT_EQ(client.Request("set 1209 0001 05ababababababab"), "ok");
    EXPECT_FALSE(fs::exists(folder / "state"));
    EXPECT_EQ(client.Request("set 1209 0001 0509f90000000000"), "ok");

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
    EXPECT_EQ(client.Request("log"), "ok 1");
    const auto line = client.ReadLine();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find(" set 0509fe0100000000 0 0 -"), std::string::npos) << *line;
    EXPECT_EQ(client.Request("quit"), "ok");
    thread.join();
    EXPECT_TRUE(fs::exists(folder / "state"));
}

TEST_F(Server, SecondMouseOnTheSameSocketIsRefused) {
    VirtualMouse other;
    VirtualMouseServer rival(other, folder / "mouse", std::nullopt);
    std::string error;
    EXPECT_FALSE(rival.Listen(error));
    EXPECT_NE(error.find("another virtual mouse"), std::string::npos);
}

}  // namespace
