// orvanectl follow on a private session bus, with this test standing in for
// KWin (it owns org.kde.KWin and answers the scripting calls) and for any other
// program of the session, against the strict vmouse: who may report the focus
// and how much, the properties and their announcements, SelectProfile and
// SetFollowing, one follower per session, and the script's life with KWin's.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "BusPeer.h"
#include "CtlFixture.h"
#include "PrivateBusDaemon.h"

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr const char* kDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kInvalid = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kFollowerName = "org.orvane.Orvane2.Follower";

// How KWin 5.27 reported a native Wayland window of the test client.
const std::vector<std::string> kAlpha = {"org.example.Alpha", "focus_client", "org.example.Alpha"};
const std::vector<std::string> kBeta = {"beta-tool", "focus_client", "beta-tool"};

class FollowerBus : public CtlFixture {
protected:
    FollowerBus() : CtlFixture("follower-bus") {}

    void SetUp() override {
        StartInProgramFolder();
        std::filesystem::create_directories(folder / "kwin");
        std::filesystem::copy_file(kBuiltFolder / "kwin" / "focus.js", folder / "kwin" / "focus.js");
        std::ofstream(folder / "Follow.ini") << "[Rules]\norg.example.Alpha=2\nbeta-tool=3\n";
        address = m_daemon.Address();
        kwin = std::make_unique<BusPeer>(address);
        other = std::make_unique<BusPeer>(address);
        ASSERT_TRUE(kwin->Connected() && other->Connected()) << "the private bus did not start";
        ASSERT_TRUE(kwin->PlayKWin());
    }

    void TearDown() override {
        if (m_follower > 0) StopFollower();
        kwin.reset();
        other.reset();
        const std::string counters = Mouse("counters");
        EXPECT_NE(counters.find(" early=0 refused=0 "), std::string::npos) << counters;
    }

    std::vector<std::string> Environment() const {
        return {"DBUS_SESSION_BUS_ADDRESS=" + address, "TAMSEL_DEVICE=virtual:" + mouse.Socket().string(),
                "DISPLAY=", "WAYLAND_DISPLAY="};
    }

    // The follower, once it has the name and KWin runs its script.
    void StartFollower() {
        m_follower = StartProgram(folder / "orvanectl", {"follow"}, Environment());
        ASSERT_GT(m_follower, 0);
        ASSERT_TRUE(kwin->PumpUntil([&] {
            return !kwin->Calls().empty() && kwin->Calls().back().starts_with("run");
        })) << "KWin was not asked to run the script";
        ASSERT_TRUE(other->HasOwner(kFollowerName));
    }

    // SIGTERM, answering KWin's part meanwhile; the follower's exit status.
    int StopFollower(BusPeer* desktop = nullptr) {
        BusPeer& shell = desktop ? *desktop : *kwin;
        kill(m_follower, SIGTERM);
        int status = -1;
        shell.PumpUntil([&] { return waitpid(m_follower, &status, WNOHANG) == m_follower; });
        m_follower = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The profile indexes the mouse took ("01 02 "), in order.
    std::string Switches() {
        std::string taken;
        const int count = std::atoi(Mouse("log").c_str() + 3);
        for (int i = 0; i < count; ++i) {
            std::istringstream line(control->ReadLine().value_or(""));
            std::string time, kind, report;
            line >> time >> kind >> report;
            if (kind == "set" && report.starts_with("0509fe")) taken += report.substr(6, 2) + " ";
        }
        return taken;
    }
    bool AwaitSwitches(const std::string& expected) {
        return other->PumpUntil([&] { return Switches() == expected; }, 5s);
    }

    bool Announced(const std::string& property) const {
        const auto& names = other->Announced();
        return std::find(names.begin(), names.end(), property) != names.end();
    }

    std::string address;
    std::unique_ptr<BusPeer> kwin;
    std::unique_ptr<BusPeer> other;

private:
    PrivateBusDaemon m_daemon;
    pid_t m_follower = -1;
};

TEST_F(FollowerBus, OnlyTheDesktopsReportsSwitchAndOnlyOnceTheFocusStays) {
    StartFollower();
    EXPECT_EQ(kwin->Calls(), (std::vector<std::string>{
                                 "unloadScript orvane2-focus",
                                 "loadScript " + (folder / "kwin/focus.js").string() + " orvane2-focus",
                                 "run /Scripting/Script3"}))
        << "a script left by a killed follower is unloaded first";
    EXPECT_EQ(other->StringProperty("FocusSource"), "KDE Plasma: the KWin script");
    EXPECT_EQ(other->UnsignedProperty("ProfileCount"), 5u);
    EXPECT_TRUE(other->BoolProperty("MouseConnected"));

    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    ASSERT_TRUE(AwaitSwitches("01 "));
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 2u);
    EXPECT_EQ(other->StringProperty("Application"), "org.example.Alpha");
    EXPECT_EQ(other->StringProperty("Rule"), "org.example.Alpha");
    EXPECT_EQ(other->IdsProperty("Focused"), kAlpha);
    for (const char* name : {"ActiveProfile", "Application", "Rule", "Focused"})
        EXPECT_TRUE(other->PumpUntil([&] { return Announced(name); }, 2s)) << name << " changed unannounced";

    EXPECT_EQ(other->ReportFocus(kBeta), kDenied) << "only the owner of org.kde.KWin reports";
    // over beta-tool and back, quicker than the settle time
    EXPECT_EQ(kwin->ReportFocus(kBeta), "");
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    other->PumpFor(500ms);
    EXPECT_EQ(Switches(), "01 ");
    EXPECT_EQ(other->IdsProperty("Focused"), kAlpha);
    // as KWin's scripts send it
    EXPECT_EQ(kwin->ReportFocusAsVariants(kBeta), "");
    EXPECT_TRUE(AwaitSwitches("01 02 "));
}

TEST_F(FollowerBus, AKWinStillStartingGetsTheScriptOnceItsScriptingIsThere) {
    // a follower started with the session may come before KWin's scripting
    kwin->RefuseLoads(2);
    StartFollower();
    const auto loads = std::count_if(kwin->Calls().begin(), kwin->Calls().end(),
                                     [](const std::string& call) { return call.starts_with("loadScript"); });
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    EXPECT_TRUE(AwaitSwitches("01 "));
}

TEST_F(FollowerBus, ReportsAreBoundedAndARefusedOneChangesNothing) {
    StartFollower();
    const std::string longest(255, 'a');
    const struct {
        std::vector<std::string> ids;
        bool variants;
        bool notText;
        const char* error;
        std::vector<std::string> focused;  // afterwards
    } cases[] = {
        {std::vector<std::string>(8, longest), false, false, "", std::vector<std::string>(8, longest)},
        {std::vector<std::string>(9, "x"), false, false, kInvalid, std::vector<std::string>(8, longest)},
        {{std::string(256, 'b')}, false, false, kInvalid, std::vector<std::string>(8, longest)},
        {{"x"}, true, true, kInvalid, std::vector<std::string>(8, longest)},
        {std::vector<std::string>(9, "x"), true, false, kInvalid, std::vector<std::string>(8, longest)},
        {{"", "gimp", ""}, false, false, "", {"gimp"}},
        {{}, true, false, "", {}},
    };
    for (const auto& c : cases) {
        const std::string error =
            c.variants ? kwin->ReportFocusAsVariants(c.ids, c.notText) : kwin->ReportFocus(c.ids);
        EXPECT_EQ(error, c.error) << c.ids.size() << " ids";
        EXPECT_EQ(other->IdsProperty("Focused"), c.focused) << c.ids.size() << " ids";
    }
    EXPECT_EQ(Switches(), "") << "no rule chose anything";
}

TEST_F(FollowerBus, SelectProfileIsTheUsersOwnChoiceOnTheMouse) {
    StartFollower();
    for (unsigned outOfRange : {0u, 6u}) EXPECT_EQ(other->SelectProfile(outOfRange), kInvalid) << outOfRange;
    EXPECT_EQ(other->SelectProfile(4), "");
    EXPECT_EQ(Switches(), "03 ");
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 4u);
    EXPECT_EQ(other->StringProperty("Application"), "");
    EXPECT_EQ(other->StringProperty("Rule"), "");

    // another program holds the mouse for longer than the short wait
    const std::string lock = mouse.Socket().string() + ".lock";
    const pid_t holder = StartProgram("/usr/bin/flock", {"--no-fork", lock, "sleep", "60"});
    const int probe = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    for (int i = 0; i < 100 && flock(probe, LOCK_EX | LOCK_NB) == 0; ++i) {
        flock(probe, LOCK_UN);
        std::this_thread::sleep_for(50ms);
    }
    close(probe);
    EXPECT_EQ(other->SelectProfile(2), "org.orvane.Orvane2.Error.Busy");
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(Switches(), "03 ");
}

TEST_F(FollowerBus, PausedFocusChangesSwitchNothingAndResumingAppliesTheRuleInFocus) {
    StartFollower();
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    ASSERT_TRUE(AwaitSwitches("01 "));
    EXPECT_EQ(other->SetFollowing(false), "");
    EXPECT_FALSE(other->BoolProperty("Following"));
    EXPECT_EQ(kwin->ReportFocus(kBeta), "");
    other->PumpFor(500ms);
    EXPECT_EQ(Switches(), "01 ");
    EXPECT_EQ(other->SetFollowing(true), "");
    EXPECT_TRUE(AwaitSwitches("01 02 "));
    EXPECT_TRUE(other->BoolProperty("Following"));
    EXPECT_TRUE(other->PumpUntil([&] { return Announced("Following"); }, 2s));
}

TEST_F(FollowerBus, APauseOutlivesTheFollowerUntilFollowingResumes) {
    const std::filesystem::path marker = folder / "Follow.paused";
    StartFollower();
    EXPECT_EQ(other->SetFollowing(false), "");
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(StopFollower(), 0);

    // the next login's follower starts paused
    StartFollower();
    EXPECT_FALSE(other->BoolProperty("Following"));
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    other->PumpFor(500ms);
    EXPECT_EQ(Switches(), "");
    EXPECT_EQ(other->SetFollowing(true), "");
    EXPECT_TRUE(AwaitSwitches("01 "));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// Off by default; on, one per switch by a rule, each replacing the last, none
// for Otherwise's.
TEST_F(FollowerBus, NotifiesOfARulesSwitchWhileTheUserHasItOn) {
    std::ofstream(folder / "Follow.ini")
        << "[Follow]\nOtherwise=4\n[Rules]\norg.example.Alpha=2\nbeta-tool=3\n";
    ASSERT_TRUE(other->PlayNotifications());
    StartFollower();
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    ASSERT_TRUE(AwaitSwitches("01 "));

    std::ofstream(folder / "Follow.notify").flush();
    EXPECT_EQ(kwin->ReportFocus(kBeta), "");
    ASSERT_TRUE(AwaitSwitches("01 02 "));
    EXPECT_EQ(kwin->ReportFocus({"unruled"}), "");
    ASSERT_TRUE(AwaitSwitches("01 02 03 "));
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    ASSERT_TRUE(AwaitSwitches("01 02 03 01 "));
    ASSERT_TRUE(other->PumpUntil([&] { return other->Notifications().size() == 2; }, 5s));
    other->PumpFor(300ms);
    EXPECT_EQ(other->Notifications(),
              (std::vector<std::string>{
                  "replacing 0: Profile 3 / beta-tool \u2014 rule beta-tool",
                  "replacing 7: Profile 2 / org.example.Alpha \u2014 rule org.example.Alpha"}));
}

TEST_F(FollowerBus, OneFollowerPerSessionWhoseScriptFollowsKWinAndLeavesWithIt) {
    StartFollower();
    const ProgramResult second = RunProgram(folder / "orvanectl", {"follow"}, Environment());
    EXPECT_EQ(second.status, 5) << "not the status the follower's unit counts as done";
    EXPECT_NE(second.output.find("a follower runs in this session already: process "), std::string::npos)
        << second.output;

    // orvanectl focused asks the follower, which holds the name KWin's script reports to
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    const ProgramResult focused = RunProgram(folder / "orvanectl", {"focused"}, Environment());
    EXPECT_EQ(focused.status, 0);
    EXPECT_NE(focused.output.find("org.example.Alpha focus_client org.example.Alpha\n"), std::string::npos)
        << focused.output;
    EXPECT_NE(focused.output.find("seen through KDE Plasma: the KWin script"), std::string::npos)
        << focused.output;

    // KWin restarts: the new one gets the script, and only it may report
    kwin.reset();
    BusPeer restarted(address);
    ASSERT_TRUE(restarted.PlayKWin());
    ASSERT_TRUE(restarted.PumpUntil([&] {
        return !restarted.Calls().empty() && restarted.Calls().back() == "run /Scripting/Script3";
    })) << "the script was not loaded into the new KWin";
    EXPECT_EQ(other->ReportFocus(kBeta), kDenied);
    EXPECT_EQ(restarted.ReportFocus(kBeta), "");
    EXPECT_TRUE(AwaitSwitches("02 "));

    const size_t before = restarted.Calls().size();
    EXPECT_EQ(StopFollower(&restarted), 0);
    ASSERT_EQ(restarted.Calls().size(), before + 1);
    EXPECT_EQ(restarted.Calls().back(), "unloadScript orvane2-focus");
    EXPECT_FALSE(other->HasOwner(kFollowerName));
}

}  // namespace
