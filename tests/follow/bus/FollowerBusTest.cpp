// orvanectl follow on a private session bus, with this test standing in for
// KWin (it owns org.kde.KWin and answers the scripting calls) and for any other
// program of the session, against the strict vmouse: who may report the focus
// and how much, the properties and their announcements, SelectProfile and
// SetFollowing, one follower per session, and the script's life with KWin's.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "BusPeer.h"
#include "CtlFixture.h"
#include "FlockHolder.h"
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
        if (m_holder > 0) ReleaseMouse();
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
        const size_t before = kwin->Calls().size();
        m_follower = StartProgram(folder / "orvanectl", {"follow"}, Environment());
        ASSERT_GT(m_follower, 0);
        ASSERT_TRUE(kwin->PumpUntil([&] {
            return kwin->Calls().size() > before && kwin->Calls().back().starts_with("run");
        })) << "KWin was not asked to run the script";
        ASSERT_TRUE(other->HasOwner(kFollowerName));
    }

    // The follower under GNOME Shell (played by `shell`), once it tells its source.
    void StartFollowerUnder(BusPeer& shell) {
        m_follower = StartProgram(folder / "orvanectl", {"follow"}, Environment());
        ASSERT_GT(m_follower, 0);
        ASSERT_TRUE(shell.PumpUntil([&] { return !shell.Calls().empty(); })) << "the shell was not asked";
        ASSERT_TRUE(other->PumpUntil([&] { return Announced("FocusSource"); }));
        ASSERT_EQ(other->StringProperty("FocusSource"), "GNOME Shell: the extension orvane2@orvane.org");
    }

    // Another program holds the mouse's lock until ReleaseMouse.
    void HoldMouse() {
        const std::string lock = mouse.Socket().string() + ".lock";
        m_holder = StartProgram("/usr/bin/flock", {"--no-fork", lock, "sleep", "60"});
        // flock makes the file: until then there is nothing to probe. The
        // holder must be flock itself: while the follower has the lock, flock
        // waits, and the follower may take it again before flock wakes
        for (int i = 0; i < 100; ++i) {
            const int probe = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
            const bool held = probe >= 0 && orvane::FlockHolder(probe) == m_holder;
            if (probe >= 0) close(probe);
            if (held) return;
            std::this_thread::sleep_for(50ms);
        }
        FAIL() << "flock did not take " << lock;
    }
    void ReleaseMouse() {
        kill(m_holder, SIGTERM);
        waitpid(m_holder, nullptr, 0);
        m_holder = -1;
    }

    pid_t Follower() const { return m_follower; }
    void Forget() { m_follower = -1; }

    // SIGTERM, answering KWin's part meanwhile; the follower's exit status.
    int StopFollower(BusPeer* desktop = nullptr) {
        BusPeer& shell = desktop ? *desktop : *kwin;
        kill(m_follower, SIGTERM);
        int status = -1;
        shell.PumpUntil([&] { return waitpid(m_follower, &status, WNOHANG) == m_follower; });
        m_follower = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The reports set since the last clear-log, each as hex.
    std::vector<std::string> SetReports() {
        std::vector<std::string> sets;
        const int count = std::atoi(Mouse("log").c_str() + 3);
        for (int i = 0; i < count; ++i) {
            std::istringstream line(control->ReadLine().value_or(""));
            std::string time, kind, report;
            line >> time >> kind >> report;
            if (kind == "set") sets.push_back(report);
        }
        return sets;
    }
    // The set reports that were neither a selection (0509fe) nor the reading
    // of a page's checksum (0509fc): the pages written.
    long PagesWritten() {
        const std::vector<std::string> sets = SetReports();
        return std::count_if(sets.begin(), sets.end(), [](const std::string& report) {
            return !report.starts_with("0509fe") && !report.starts_with("0509fc");
        });
    }

    // The profile indexes the mouse took ("01 02 "), in order.
    std::string Switches() {
        std::string taken;
        for (const std::string& report : SetReports())
            if (report.starts_with("0509fe")) taken += report.substr(6, 2) + " ";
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
    pid_t m_holder = -1;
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

// The tray's tooltip names what applies to the application in focus, not the
// rule of one before it.
TEST_F(FollowerBus, ApplicationAndRuleSayWhatAppliesOnceTheFocusMovesToAWindowNoRuleMatches) {
    StartFollower();
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    ASSERT_TRUE(AwaitSwitches("01 "));
    const auto says = [&](const std::string& application, const std::string& rule) {
        return other->PumpUntil(
            [&] {
                return other->StringProperty("Application") == application &&
                       other->StringProperty("Rule") == rule;
            },
            5s);
    };
    EXPECT_TRUE(says("org.example.Alpha", "org.example.Alpha"));
    // no rule matches: Otherwise keeps the profile
    EXPECT_EQ(kwin->ReportFocus({"gamma-tool"}), "");
    EXPECT_TRUE(says("gamma-tool", "keep")) << other->StringProperty("Rule");
    // Otherwise now gives the profile the mouse holds already: nothing is sent
    std::ofstream(folder / "Follow.ini") << "[Follow]\nOtherwise=2\n[Rules]\norg.example.Alpha=2\n";
    EXPECT_TRUE(says("gamma-tool", "otherwise")) << other->StringProperty("Rule");
    EXPECT_EQ(Switches(), "01 ");
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 2u);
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

// A KWin that refuses the script through every try shows the follower nothing:
// it ends as on a desktop without a focus source, naming the lack.
TEST_F(FollowerBus, AKWinThatRefusesTheScriptForGoodEndsTheFollowerNamingTheLack) {
    kwin->RefuseLoads(1000);
    const std::filesystem::path errors = folder / "follower.err";
    const pid_t follower = StartProgram(folder / "orvanectl", {"follow"}, Environment(), errors);
    ASSERT_GT(follower, 0);
    int status = -1;
    ASSERT_TRUE(kwin->PumpUntil([&] { return waitpid(follower, &status, WNOHANG) == follower; }, 60s))
        << "the follower did not end";
    // the status the unit does not restart
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 4);
    std::ifstream said(errors);
    std::string line, last;
    while (std::getline(said, line)) last = line;
    EXPECT_EQ(last,
              "orvanectl: [kwin-script-refused] cannot see which application has the focus: KWin "
              "refused the focus script");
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
        {{"x"}, true, true, kInvalid, std::vector<std::string>(8, longest)},
        {std::vector<std::string>(9, "x"), true, false, kInvalid, std::vector<std::string>(8, longest)},
        {{"", "gimp", ""}, false, false, "", {"gimp"}},
        // an over-long id counts as none, and the report still counts
        {{std::string(256, 'b'), "inkscape"}, false, false, "", {"inkscape"}},
        {{std::string(300, 'b'), "krita"}, true, false, "", {"krita"}},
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

TEST_F(FollowerBus, ARulePatternThatIsNotUtf8LeavesGetAllAndTheSwitchsAnnouncementWhole) {
    // an editor that saved Follow.ini in Latin-1
    std::ofstream(folder / "Follow.ini") << "[Rules]\nb[e\xE9]ta-tool=3\n";
    StartFollower();
    EXPECT_EQ(kwin->ReportFocus(kBeta), "");
    ASSERT_TRUE(AwaitSwitches("02 "));
    EXPECT_TRUE(other->PumpUntil([&] { return Announced("Rule"); }, 2s)) << "the announcement was dropped";
    EXPECT_TRUE(Announced("ActiveProfile"));
    std::vector<std::string> names;
    EXPECT_EQ(other->GetAll(names), "");
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(other->StringProperty("Rule"), "b[e\xEF\xBF\xBD]ta-tool");
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 3u);
}

TEST_F(FollowerBus, SelectProfileIsTheUsersOwnChoiceOnTheMouse) {
    StartFollower();
    for (unsigned outOfRange : {0u, 6u}) EXPECT_EQ(other->SelectProfile(outOfRange), kInvalid) << outOfRange;
    EXPECT_EQ(other->SelectProfile(4), "");
    EXPECT_EQ(Switches(), "03 ");
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 4u);
    EXPECT_EQ(other->StringProperty("Application"), "");
    EXPECT_EQ(other->StringProperty("Rule"), "");

    // another program holds the mouse
    HoldMouse();
    EXPECT_EQ(other->SelectProfile(2), "org.orvane.Orvane2.Error.Busy");
    ReleaseMouse();
    EXPECT_EQ(Switches(), "03 ");
}

// A library profile chosen over the bus goes into the library slot as a rule's
// would and is selected as the user's own choice; a second choice finds it there.
TEST_F(FollowerBus, SelectLibraryProfilePutsItIntoTheLibrarySlotAndSelectsIt) {
    const CtlRun saved = RunCtl({"library", "save", "Quake", "2"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    StartFollower();
    EXPECT_EQ(other->SelectLibraryProfile("Doom"), "org.orvane.Orvane2.Error.NoSuchProfile");
    HoldMouse();
    EXPECT_EQ(other->SelectLibraryProfile("Quake"), "org.orvane.Orvane2.Error.Busy");
    ReleaseMouse();
    EXPECT_EQ(Switches(), "");
    ASSERT_EQ(Mouse("clear-log"), "ok");
    EXPECT_EQ(other->SelectLibraryProfile("quake"), "") << "names in any letter case";
    EXPECT_EQ(other->UnsignedProperty("ActiveProfile"), 5u);
    EXPECT_EQ(other->StringProperty("Rule"), "");
    EXPECT_GT(PagesWritten(), 0);
    EXPECT_EQ(Switches(), "04 ");
    ASSERT_EQ(Mouse("clear-log"), "ok");
    EXPECT_EQ(other->SelectProfile(1), "");
    EXPECT_EQ(other->SelectLibraryProfile("Quake"), "");
    EXPECT_EQ(Switches(), "00 04 ") << "profile 5 holds it: no page is written again";
    EXPECT_EQ(PagesWritten(), 0);
    const CtlRun status = RunCtl({"status"});
    EXPECT_EQ(status.status, 0) << status.out << status.err;
}

// The indicator, which reads no files of ours, lists the library through the
// follower, which reads it again at each call.
TEST_F(FollowerBus, LibraryProfilesNamesTheLibraryAsItIsNowWithoutItsDamagedFiles) {
    for (const auto& [name, profile] : {std::pair("quake", "2"), std::pair("Doom", "3")}) {
        const CtlRun saved = RunCtl({"library", "save", name, profile});
        ASSERT_EQ(saved.status, 0) << saved.err;
    }
    StartFollower();
    std::vector<std::string> names;
    ASSERT_EQ(other->LibraryProfiles(names), "");
    EXPECT_EQ(names, (std::vector<std::string>{"Doom", "quake"}));

    std::ofstream(folder / kModel / "Library" / "9.xml") << "<LibraryProfile name=\"Broken\"";
    const CtlRun saved = RunCtl({"library", "save", "Abe", "4"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_NE(RunCtl({"library"}).err.find("9.xml"), std::string::npos)
        << "the file is not taken for damaged";
    names.clear();
    ASSERT_EQ(other->LibraryProfiles(names), "");
    EXPECT_EQ(names, (std::vector<std::string>{"Abe", "Doom", "quake"}));
}

// The indicator's texts are the tray's, in the language Setup.ini names when
// the menu opens, key by key in English where that language has none.
TEST_F(FollowerBus, MenuTextsAreTheTraysInTheLanguageOfSetupIniElseEnglish) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "String");
    for (const char* language : {"English", "German"})
        fs::copy(kBuiltFolder / "String" / language, folder / "String" / language);
    fs::create_directories(folder / "String" / "Partial");
    std::ofstream(folder / "String" / "Partial" / "gPelmarCenter.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings>\n"
           "  <String id=\"Str_TrayProfile\">Teilprofil %d</String>\n</Strings>\n";
    StartFollower();
    const std::map<std::string, std::string> english = {{"Str_TrayProfile", "Profile %d"},
                                                        {"Str_TrayFollowing", "Follow applications"},
                                                        {"Str_TrayRules", "Application rules…"},
                                                        {"Str_TrayOpen", "Open Orvane2"}};
    std::map<std::string, std::string> partial = english;
    partial["Str_TrayProfile"] = "Teilprofil %d";
    const struct {
        const char* language;  // of Setup.ini; none without one
        std::map<std::string, std::string> texts;
    } cases[] = {
        {nullptr, english},
        {"German",
         {{"Str_TrayProfile", "Profil %d"},
          {"Str_TrayFollowing", "Anwendungen folgen"},
          {"Str_TrayRules", "Anwendungsregeln…"},
          {"Str_TrayOpen", "Orvane2 öffnen"}}},
        {"Klingon", english},
        {"Partial", partial},
    };
    for (const auto& [language, texts] : cases) {
        fs::remove(folder / "Setup.ini");
        if (language)
            std::ofstream(folder / "Setup.ini") << "[SystemInfo.Desc]\nLanguage=" << language << "\n";
        std::map<std::string, std::string> answer;
        EXPECT_EQ(other->MenuTexts(answer), "");
        EXPECT_EQ(answer, texts) << (language ? language : "no Setup.ini");
    }
}

TEST_F(FollowerBus, SelectProfileNeverWaitsForTheMouseSoSigtermEndsTheFollowerBesideABusyMouse) {
    StartFollower();
    HoldMouse();
    constexpr unsigned kCalls = 40;
    for (unsigned i = 0; i < kCalls; ++i) other->SendSelectProfile(2 + i % 3);
    ASSERT_TRUE(other->PumpUntil([&] { return !other->Answers().empty(); })) << "SelectProfile got no answer";
    const auto asked = std::chrono::steady_clock::now();
    kill(Follower(), SIGTERM);
    int status = -1;
    // generous: a follower that waits in its bus calls takes 500 ms a call
    const bool ended =
        kwin->PumpUntil([&] { return waitpid(Follower(), &status, WNOHANG) == Follower(); }, 8s);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    RecordProperty("sigterm_to_exit_ms", std::to_string(took.count()));
    ASSERT_TRUE(ended) << "the follower did not end on SIGTERM while " << kCalls << " calls met a busy mouse";
    Forget();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    other->PumpFor(100ms);
    for (const std::string& answer : other->Answers()) EXPECT_EQ(answer, "org.orvane.Orvane2.Error.Busy");
    ReleaseMouse();
    EXPECT_EQ(Switches(), "");
}

TEST_F(FollowerBus, UnderGnomeShellOnlyTheShellReportsNotWhoeverClaimsKWinsName) {
    kwin = std::make_unique<BusPeer>(address);  // no KWin in this session
    ASSERT_TRUE(other->PumpUntil([&] { return !other->HasOwner("org.kde.KWin"); }));
    BusPeer shell(address);
    ASSERT_TRUE(shell.PlayGnomeShell());
    StartFollowerUnder(shell);
    ASSERT_TRUE(kwin->Claim("org.kde.KWin"));
    EXPECT_EQ(kwin->ReportFocus(kAlpha), kDenied) << "a stranger owning org.kde.KWin fed the focus";
    EXPECT_EQ(other->IdsProperty("Focused"), std::vector<std::string>{});
    EXPECT_EQ(shell.ReportFocus(kBeta), "");
    EXPECT_TRUE(AwaitSwitches("02 "));
    EXPECT_EQ(StopFollower(&shell), 0);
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

TEST_F(FollowerBus, AOneOffReadingLeavesTheFollowersNameToAFollowerThatStartsMeanwhile) {
    auto reading = std::async(std::launch::async, [&] {
        // the follower must start and be told the focus within the reading's wait:
        // a wait generous enough for a loaded machine
        return RunProgram(folder / "orvanectl", {"focused", "--wait", "8"}, Environment());
    });
    const auto loaded = [&](const std::string& call) {
        return std::find(kwin->Calls().begin(), kwin->Calls().end(), call) != kwin->Calls().end();
    };
    ASSERT_TRUE(kwin->PumpUntil([&] {
        return std::any_of(kwin->Calls().begin(), kwin->Calls().end(),
                           [](const std::string& call) { return call.starts_with("run "); });
    })) << "orvanectl focused loaded no script";
    EXPECT_FALSE(other->HasOwner(kFollowerName)) << "the reading took the follower's name";
    const std::string readersScript = kwin->Calls()[1].substr(kwin->Calls()[1].rfind(' ') + 1);
    EXPECT_TRUE(readersScript.starts_with("orvane2-focus-reading-")) << readersScript;

    StartFollower();
    EXPECT_EQ(other->SetFollowing(false), "");
    EXPECT_FALSE(other->BoolProperty("Following"));
    EXPECT_EQ(other->StringProperty("FocusSource"), "KDE Plasma: the KWin script");
    // the script reports to both names; a stranger is not heard by either
    EXPECT_EQ(other->ReportFocus(kBeta, "org.orvane.Orvane2.FocusReading"), kDenied);
    EXPECT_EQ(kwin->ReportFocus(kAlpha, "org.orvane.Orvane2.FocusReading"), "");
    EXPECT_EQ(kwin->ReportFocus(kAlpha), "");
    EXPECT_EQ(other->IdsProperty("Focused"), kAlpha);

    ASSERT_TRUE(kwin->PumpUntil([&] { return reading.wait_for(0s) == std::future_status::ready; }, 30s));
    const ProgramResult shown = reading.get();
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("org.example.Alpha focus_client org.example.Alpha\n"), std::string::npos)
        << shown.output;
    EXPECT_TRUE(loaded("unloadScript " + readersScript)) << "the reading left its script in KWin";
    EXPECT_EQ(std::count(kwin->Calls().begin(), kwin->Calls().end(), "unloadScript orvane2-focus"), 1)
        << "only the follower's start unloads a script of the follower's name";
    EXPECT_TRUE(other->HasOwner(kFollowerName));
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

// Run from a desktop's terminal, the command-line tests meet that desktop and a
// follower on its bus (the installed package's): RunCtl keeps orvanectl off both.
TEST_F(FollowerBus, CommandLineTestsKeepOffTheCallersDisplayAndItsFollower) {
    StartFollower();
    ASSERT_EQ(setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1), 0);
    ASSERT_EQ(setenv("DISPLAY", ":99", 1), 0);
    const CtlRun run = RunCtl({"follow"});
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(
        run.err,
        "orvanectl: [no-display] no desktop session to follow: neither WAYLAND_DISPLAY nor DISPLAY is set\n");
}

}  // namespace
