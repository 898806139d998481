// orvanectl follow on an X display (xvfb-run, openbox) with a private session
// bus, against the strict vmouse: a window whose WM_CLASS is Latin-1, as the
// X11 STRING type is, reaches the bus as UTF-8, so GetAll answers and the
// switch is announced with its profile.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

#include "BusPeer.h"
#include "CtlFixture.h"
#include "PrivateBusDaemon.h"

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

class FollowerOnX11 : public CtlFixture {
protected:
    FollowerOnX11() : CtlFixture("follower-x11-bus") {}

    void TearDown() override {
        for (pid_t child : m_children) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
    }

    pid_t Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {}) {
        const pid_t child = StartProgram(program, arguments, environment);
        if (child > 0) m_children.push_back(child);
        return child;
    }

    PrivateBusDaemon daemon;
    std::vector<pid_t> m_children;
};

TEST_F(FollowerOnX11, ALatin1WmClassReachesTheBusAsUtf8AndItsSwitchIsAnnounced) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    StartInProgramFolder();
    // the rule is written in UTF-8, as Follow.ini is
    std::ofstream(folder / "Follow.ini") << "[Rules]\nCaf\xC3\xA9=3\n";
    BusPeer peer(daemon.Address());
    ASSERT_TRUE(peer.Connected());
    Start("/usr/bin/openbox", {"--sm-disable"});
    // xlogo names its window's WM_CLASS instance as given: "Caf\xE9", Latin-1
    Start("/usr/bin/xlogo", {"-name", "Caf\xE9"});
    ProgramResult active;
    for (int i = 0; i < 100 && active.status != 0; ++i) {
        active = RunProgram("/usr/bin/xdotool",
                            {"search", "--sync", "--classname", "^Caf", "windowactivate", "--sync"});
        if (active.status != 0) std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(active.status, 0) << active.output;
    Start(folder / "orvanectl", {"follow"},
          {"DBUS_SESSION_BUS_ADDRESS=" + daemon.Address(), "TAMSEL_DEVICE=virtual:" + mouse.Socket().string(),
           "WAYLAND_DISPLAY="});

    const auto announced = [&](const std::string& name) {
        const auto& names = peer.Announced();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // the Application announced comes with the switch's ActiveProfile, in one signal
    ASSERT_TRUE(peer.PumpUntil([&] { return announced("Application"); }))
        << "the switch was not announced: the signal was dropped";
    EXPECT_TRUE(announced("ActiveProfile") && announced("Focused"));
    std::vector<std::string> names;
    EXPECT_EQ(peer.GetAll(names), "");
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(peer.UnsignedProperty("ActiveProfile"), 3u);
    EXPECT_EQ(peer.StringProperty("Application"), "Caf\xC3\xA9");
    EXPECT_EQ(peer.IdsProperty("Focused"), (std::vector<std::string>{"Caf\xC3\xA9", "XLogo"}));
}

}  // namespace
