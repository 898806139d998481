// orvane2-tray as a desktop's panel sees it: registered with a watcher of the
// test's own on a private session bus, under a real X server, against the
// strict virtual mouse.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "Eventually.h"
#include "FakeFollower.h"
#include "FakeGnomeShell.h"
#include "LineClient.h"
#include "PrivateSessionBus.h"
#include "StatusNotifierWatcher.h"
#include "TestApplication.h"
#include "TrayBusProbe.h"
#include "TrayIconPicture.h"
#include "VmouseProcess.h"

namespace orvane::test {

namespace {

const std::filesystem::path kProgramFolder = ORVANE_BUILT_PROGRAM_DIR;
constexpr int kProfiles = 5;  // the sample model's
constexpr int kIconPixels = 22;
const QString kFollowerService = QStringLiteral("org.orvane.Orvane2.Follower");

QImage Expected(int profile, bool connected) {
    return DrawTrayPicture(kIconPixels, profile, connected).convertToFormat(QImage::Format_ARGB32);
}

class TrayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(m_watcher.Serve(m_bus.Connection()));
        std::string error;
        ASSERT_TRUE(m_mouse.Start(kProgramFolder, {"--strict"}, error)) << error;
    }
    void TearDown() override {
        // a follower the tray started is no child of the test's
        const QDBusReply<uint> started = m_bus.Connection().interface()->servicePid(kFollowerService);
        if (started.isValid() && qint64(started.value()) != QCoreApplication::applicationPid() &&
            qint64(started.value()) != m_follower.processId())
            kill(pid_t(started.value()), SIGTERM);
        for (QProcess* process : {&m_tray, &m_follower, &m_windowManager}) {
            process->terminate();
            process->waitForFinished(5000);
        }
        for (const auto& window : m_windows) {
            window->terminate();
            window->waitForFinished(5000);
        }
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
        environment.insert(QStringLiteral("TAMSEL_DEVICE"),
                           QStringLiteral("virtual:") + QString::fromStdString(m_mouse.Socket().string()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return environment;
    }

    // openbox on the test's X server, and a window for each of `names`
    // (WM_CLASS instance), the last one in focus.
    void StartDesktop(const QStringList& names) {
        m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(m_windowManager.waitForStarted());
        // until the window manager shows the focus, windows cannot be given it
        const auto focusShown = [] {
            return QProcess::execute(QString::fromStdString((kProgramFolder / "orvanectl").string()),
                                     {QStringLiteral("focused")}) == 0;
        };
        ASSERT_TRUE(
            Eventually([&] { return m_windowManager.state() != QProcess::Running || focusShown(); }) &&
            m_windowManager.state() == QProcess::Running)
            << "openbox did not start: " << m_windowManager.readAll().toStdString();
        for (const QString& name : names) {
            m_windows.push_back(std::make_unique<QProcess>());
            m_windows.back()->start(QStringLiteral("xlogo"), {QStringLiteral("-name"), name});
            ASSERT_TRUE(m_windows.back()->waitForStarted());
            Activate(name);
        }
    }
    static void Activate(const QString& name) {
        QProcess::execute(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--classname"),
             QStringLiteral("^%1$").arg(name), QStringLiteral("windowactivate"), QStringLiteral("--sync")});
    }

    // A program folder of its own in the test's scratch folder, with `programs`,
    // the libraries and the data they read.
    std::filesystem::path CopyProgramFolder(const std::string& name,
                                            const std::vector<std::string>& programs) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(m_runtime.path().toStdString()) / name;
        fs::create_directories(folder);
        for (const std::string& file : programs) fs::copy(kProgramFolder / file, folder / file);
        for (const char* file : {"libTamsel.so", "libCaspel.so", "Setup.ini"})
            fs::copy(kProgramFolder / file, folder / file);
        for (const char* data : {"Database", "String"})
            fs::copy(kProgramFolder / data, folder / data, fs::copy_options::recursive);
        return folder;
    }

    // orvanectl follow with the rules `rules`, from a program folder of its own
    // (its data folder holds the rules), until it has printed `firstLine`.
    void StartFollower(const std::string& rules, const QString& firstLine) {
        const std::filesystem::path folder = CopyProgramFolder("follower", {"orvanectl"});
        std::ofstream(folder / "Follow.ini") << rules;
        m_follower.setProcessEnvironment(Environment());
        m_follower.start(QString::fromStdString((folder / "orvanectl").string()), {QStringLiteral("follow")});
        ASSERT_TRUE(m_follower.waitForStarted());
        ASSERT_TRUE(Eventually([&] {
            m_followerSaid += QString::fromUtf8(m_follower.readAllStandardOutput());
            return m_followerSaid.contains(firstLine);
        })) << m_followerSaid.toStdString()
            << m_follower.readAllStandardError().toStdString();
    }

    // Starts the tray of `folder` and waits until it has registered its item.
    void StartTray(const std::filesystem::path& folder = kProgramFolder) {
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_tray.setProcessEnvironment(environment);
        m_tray.setProcessChannelMode(QProcess::ForwardedChannels);
        m_tray.start(QString::fromStdString((folder / "orvane2-tray").string()), {});
        ASSERT_TRUE(m_tray.waitForStarted());
        ASSERT_TRUE(Eventually([&] { return !m_watcher.Items().isEmpty(); }, 10000))
            << "the tray registered no item";
        m_item.emplace(m_bus.Connection(), m_watcher.Items().first());
    }

    bool ShowsProfile(int profile) {
        return Eventually([&] {
            return m_item->ToolTip() == QStringLiteral("Profile %1").arg(profile) &&
                   m_item->IconPicture(kIconPixels) == Expected(profile, true);
        });
    }

    std::optional<MenuEntry> Entry(const QString& label) {
        for (const MenuEntry& entry : m_item->Menu())
            if (entry.Label() == label) return entry;
        return std::nullopt;
    }

    PrivateSessionBus m_bus;
    StatusNotifierWatcher m_watcher;
    VmouseProcess m_mouse{"tray-mouse"};
    QTemporaryDir m_runtime;
    QProcess m_tray;
    QProcess m_follower;
    QString m_followerSaid;
    QProcess m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_windows;
    std::optional<TrayBusProbe> m_item;
};

TEST_F(TrayEndToEnd, ShowsTheMousesProfileAndSelectsOneOnIt) {
    StartTray();
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(ShowsProfile(1)) << m_item->ToolTip().toStdString();

    LineClient mouse(m_mouse.Socket());
    // the mouse's own button: the tray hears its announcement (nothing polls)
    ASSERT_EQ(mouse.Ask("profile-report 3"), "ok");
    EXPECT_TRUE(ShowsProfile(4)) << m_item->ToolTip().toStdString();

    // one radio item per profile, the mouse's checked; the follower's item
    // is there without a follower too, unchecked
    QList<MenuEntry> radios;
    for (const MenuEntry& entry : m_item->Menu())
        if (entry.ToggleType() == QLatin1String("radio")) radios << entry;
    ASSERT_EQ(radios.size(), kProfiles);
    for (int i = 0; i < kProfiles; ++i) {
        EXPECT_EQ(radios[i].Label(), QStringLiteral("Profile %1").arg(i + 1));
        EXPECT_EQ(radios[i].ToggleState(), i == 3 ? 1 : 0) << i;
    }
    const auto following = Entry(QStringLiteral("Follow applications"));
    ASSERT_TRUE(following);
    EXPECT_EQ(following->ToggleType(), QLatin1String("checkmark"));
    EXPECT_TRUE(following->Enabled());
    EXPECT_EQ(following->ToggleState(), 0);
    for (const char* label : {"Application rules…", "Open Orvane2", "Quit"})
        EXPECT_TRUE(Entry(QString::fromUtf8(label))) << label;

    // choosing profile 3 selects it on the mouse: one report, none early or refused
    ASSERT_EQ(mouse.Ask("clear-log"), "ok");
    m_item->Click(radios[2].id);
    EXPECT_TRUE(ShowsProfile(3)) << m_item->ToolTip().toStdString();
    EXPECT_TRUE(Eventually([&] { return mouse.Ask("state").find(" active=2 ") != std::string::npos; }));
    EXPECT_EQ(mouse.Ask("counters"), "ok reports=1 sets=1 gets=0 early=0 refused=0 failed=0");

    // the mouse goes: the greyed icon; it comes back: its profile again
    m_mouse.Stop();
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QLatin1String("No mouse connected") &&
               m_item->IconPicture(kIconPixels) == Expected(0, false);
    })) << m_item->ToolTip().toStdString();
    std::string error;
    ASSERT_TRUE(m_mouse.Start(kProgramFolder, {"--strict"}, error)) << error;
    EXPECT_TRUE(ShowsProfile(3)) << m_item->ToolTip().toStdString();
}

// While a follower runs, the tray shows what it says and steers it, and leaves
// the mouse to it; when it ends, the tray reads the mouse itself.
TEST_F(TrayEndToEnd, FollowsAndSteersAFollowerAndTakesOverWhenItEnds) {
    FakeFollower follower({{QStringLiteral("ActiveProfile"), 2u},
                           {QStringLiteral("ProfileCount"), 5u},
                           {QStringLiteral("MouseConnected"), true},
                           {QStringLiteral("Application"), QStringLiteral("steam_app_730")},
                           {QStringLiteral("Rule"), QStringLiteral("steam_app_*")},
                           {QStringLiteral("Following"), true}});
    ASSERT_TRUE(follower.Serve(m_bus.Connect(QStringLiteral("follower"))));
    LineClient mouse(m_mouse.Socket());
    ASSERT_EQ(mouse.Ask("clear-log"), "ok");
    StartTray();
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral("steam_app_730 — rule steam_app_* — profile 2") &&
               m_item->IconPicture(kIconPixels) == Expected(2, true);
    })) << m_item->ToolTip().toStdString();

    const auto following = Entry(QStringLiteral("Follow applications"));
    ASSERT_TRUE(following);
    EXPECT_TRUE(following->Enabled());
    EXPECT_EQ(following->ToggleState(), 1);
    m_item->Click(Entry(QStringLiteral("Profile 3"))->id);
    m_item->Click(following->id);
    ASSERT_TRUE(Eventually([&] { return follower.commands.size() == 2; }));
    EXPECT_EQ(follower.commands,
              QStringList({QStringLiteral("SelectProfile 3"), QStringLiteral("SetFollowing false")}));

    follower.Change({{QStringLiteral("ActiveProfile"), 3u},
                     {QStringLiteral("Application"), QString()},
                     {QStringLiteral("Rule"), QString()},
                     {QStringLiteral("Following"), false}});
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral("Profile 3\nFollowing applications is paused") &&
               m_item->IconPicture(kIconPixels) == Expected(3, true) &&
               Entry(QStringLiteral("Follow applications"))->ToggleState() == 0;
    })) << m_item->ToolTip().toStdString();
    // the mouse's announcement is the follower's to hear
    ASSERT_EQ(mouse.Ask("profile-report 4"), "ok");
    QThread::msleep(300);
    EXPECT_EQ(m_item->ToolTip(), QStringLiteral("Profile 3\nFollowing applications is paused"));

    // the follower ends: the tray asks the mouse once, under its lock, and follows it
    follower.Leave();
    EXPECT_TRUE(ShowsProfile(5)) << m_item->ToolTip().toStdString();
    EXPECT_TRUE(Entry(QStringLiteral("Follow applications"))->Enabled());
    EXPECT_EQ(Entry(QStringLiteral("Follow applications"))->ToggleState(), 0);
    const std::string counters = mouse.Ask("counters");
    std::string log = mouse.Ask("log");
    while (const auto line = mouse.ReadLine(200)) log += "\n" + *line;
    // one question: its set and its get
    EXPECT_EQ(counters, "ok reports=2 sets=1 gets=1 early=0 refused=0 failed=0") << log;
}

// The library's profiles are listed below the five: through a follower one is
// put into a library slot by name; without one they are greyed with the reason.
TEST_F(TrayEndToEnd, ListsTheLibraryAndChoosesItsProfilesThroughTheFollower) {
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray", "orvanectl"});
    QProcess save;
    save.setProcessEnvironment(Environment());
    save.start(
        QString::fromStdString((folder / "orvanectl").string()),
        {QStringLiteral("library"), QStringLiteral("save"), QStringLiteral("Quake"), QStringLiteral("2")});
    ASSERT_TRUE(save.waitForFinished(10000) && save.exitCode() == 0)
        << save.readAllStandardError().toStdString();
    StartTray(folder);
    ASSERT_TRUE(m_item);
    ASSERT_TRUE(Eventually([&] { return Entry(QStringLiteral("Quake")).has_value(); }));
    EXPECT_FALSE(Entry(QStringLiteral("Quake"))->Enabled()) << "no follower runs";
    const QString because = QStringLiteral("Library profiles need the follower: choose Follow applications");
    const auto shown = [&](const QString& label) {
        const auto entry = Entry(label);
        return entry && entry->properties.value(QStringLiteral("visible"), true).toBool();
    };
    ASSERT_TRUE(shown(because));
    EXPECT_FALSE(Entry(because)->Enabled());

    FakeFollower follower({{QStringLiteral("ActiveProfile"), 1u},
                           {QStringLiteral("ProfileCount"), 5u},
                           {QStringLiteral("MouseConnected"), true},
                           {QStringLiteral("Following"), true}});
    ASSERT_TRUE(follower.Serve(m_bus.Connect(QStringLiteral("follower"))));
    ASSERT_TRUE(Eventually([&] { return Entry(QStringLiteral("Quake"))->Enabled(); }));
    EXPECT_FALSE(shown(because)) << "the reason goes with the follower's start";
    m_item->Click(Entry(QStringLiteral("Quake"))->id);
    ASSERT_TRUE(Eventually([&] { return !follower.commands.isEmpty(); }));
    EXPECT_EQ(follower.commands, QStringList({QStringLiteral("SelectLibraryProfile Quake")}));
}

// Without a follower, "Follow applications" starts the program folder's; it
// follows even when it was paused at the last login, since the user asked.
TEST_F(TrayEndToEnd, FollowApplicationsStartsAFollowerWhenNoneRuns) {
    ASSERT_NO_FATAL_FAILURE(StartDesktop({QStringLiteral("alpha")}));
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray", "orvanectl"});
    std::ofstream(folder / "Follow.ini") << "[Rules]\nalpha=2\n";
    std::ofstream(folder / "Follow.paused").flush();
    StartTray(folder);
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(ShowsProfile(1)) << m_item->ToolTip().toStdString();
    m_item->Click(Entry(QStringLiteral("Follow applications"))->id);
    EXPECT_TRUE(Eventually(
        [&] {
            return m_item->ToolTip() == QStringLiteral("alpha — rule alpha — profile 2") &&
                   Entry(QStringLiteral("Follow applications"))->ToggleState() == 1;
        },
        10000))
        << m_item->ToolTip().toStdString();
    LineClient mouse(m_mouse.Socket());
    EXPECT_TRUE(Eventually([&] { return mouse.Ask("state").find(" active=1 ") != std::string::npos; }));
    EXPECT_FALSE(std::filesystem::exists(folder / "Follow.paused"));
    // the follower outlives the tray
    m_tray.terminate();
    ASSERT_TRUE(m_tray.waitForFinished(5000));
    QThread::msleep(300);
    EXPECT_TRUE(m_bus.Connection().interface()->isServiceRegistered(kFollowerService));
}

// A follower that cannot run: the tooltip says why, in the follower's words,
// or that it could not be started at all.
TEST_F(TrayEndToEnd, FollowApplicationsSaysWhyNoFollowerCouldStart) {
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray"});
    std::ofstream(folder / "orvanectl")
        << "#!/bin/sh\necho 'orvanectl: the desktop shows no focus' >&2\nexit 4\n";
    std::filesystem::permissions(folder / "orvanectl", std::filesystem::perms::owner_all);
    StartTray(folder);
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(ShowsProfile(1)) << m_item->ToolTip().toStdString();
    m_item->Click(Entry(QStringLiteral("Follow applications"))->id);
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() ==
               QStringLiteral("Profile 1\nCannot follow applications: the desktop shows no focus");
    })) << m_item->ToolTip().toStdString();
    EXPECT_EQ(Entry(QStringLiteral("Follow applications"))->ToggleState(), 0);

    std::filesystem::remove(folder / "orvanectl");
    m_item->Click(Entry(QStringLiteral("Follow applications"))->id);
    const QString cannotStart = QStringLiteral("Profile 1\nCannot follow applications: cannot start %1")
                                    .arg(QString::fromStdString((folder / "orvanectl").string()));
    EXPECT_TRUE(Eventually([&] { return m_item->ToolTip() == cannotStart; }))
        << m_item->ToolTip().toStdString();
}

// The test's X display has no window manager: the follower the tray starts
// ends naming that lack, and the tooltip names it in the tray's language.
TEST_F(TrayEndToEnd, SaysWhatTheDesktopLacksInItsLanguage) {
    // an earlier test's window manager may still be on its way out
    const auto noWindowManager = [&] {
        QProcess focused;
        focused.setProcessEnvironment(Environment());
        focused.start(QString::fromStdString((kProgramFolder / "orvanectl").string()),
                      {QStringLiteral("focused")});
        return focused.waitForFinished(5000) && focused.exitCode() == 4;
    };
    ASSERT_TRUE(Eventually(noWindowManager, 10000)) << "a window manager still runs on the test's display";
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray", "orvanectl"});
    std::ofstream(folder / "Setup.ini") << "[SystemInfo.Desc]\nLanguage=German\n";
    StartTray(folder);
    ASSERT_TRUE(m_item);
    ASSERT_TRUE(Eventually([&] { return m_item->ToolTip() == QStringLiteral("Profil 1"); }))
        << m_item->ToolTip().toStdString();
    m_item->Click(Entry(QStringLiteral("Anwendungen folgen"))->id);
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral(
                                        "Profil 1\nDen Anwendungen kann nicht gefolgt werden: "
                                        "auf dem X-Display läuft kein Fenstermanager");
    })) << m_item->ToolTip().toStdString();
}

// Under GNOME Shell without the extension the tray says so, and its menu
// enables it through the shell and then starts the follower.
TEST_F(TrayEndToEnd, EnablesGnomeShellsExtensionAndThenStartsTheFollower) {
    FakeGnomeShell shell({{QStringLiteral("state"), 2.0}});
    ASSERT_TRUE(shell.Serve(m_bus.Connect(QStringLiteral("shell"))));
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray"});
    const std::filesystem::path started = folder / "started";
    std::ofstream(folder / "orvanectl") << "#!/bin/sh\necho \"$@\" >'" << started.string() << "'\n";
    std::filesystem::permissions(folder / "orvanectl", std::filesystem::perms::owner_all);
    StartTray(folder);
    ASSERT_TRUE(m_item);
    const QString enable = QStringLiteral("Enable the GNOME Shell extension");
    ASSERT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral("Profile 1\nGNOME Shell extension: not enabled") &&
               Entry(enable) && Entry(enable)->properties.value(QStringLiteral("visible"), true).toBool();
    })) << m_item->ToolTip().toStdString();
    m_item->Click(Entry(enable)->id);
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(started); }));
    EXPECT_EQ(shell.enabled, QStringList({QStringLiteral("orvane2@orvane.org")}));
    // the stand-in follower ends at once, which the tooltip says instead
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() ==
                   QStringLiteral("Profile 1\nCannot follow applications: the follower ended") &&
               !Entry(enable)->properties.value(QStringLiteral("visible"), true).toBool();
    })) << m_item->ToolTip().toStdString();
}

// Notifications of a rule's switch are off until the menu turns them on, for
// the follower, which reads its marker in the data folder at each switch.
TEST_F(TrayEndToEnd, TurnsNotificationsOfSwitchesOnAndOff) {
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray"});
    StartTray(folder);
    ASSERT_TRUE(m_item);
    const QString notify = QStringLiteral("Notify when a rule switches the profile");
    ASSERT_TRUE(Entry(notify));
    EXPECT_EQ(Entry(notify)->ToggleType(), QLatin1String("checkmark"));
    EXPECT_EQ(Entry(notify)->ToggleState(), 0);
    m_item->Click(Entry(notify)->id);
    EXPECT_TRUE(Eventually([&] { return Entry(notify)->ToggleState() == 1; }));
    EXPECT_TRUE(std::filesystem::exists(folder / "Follow.notify"));
    m_item->Click(Entry(notify)->id);
    EXPECT_TRUE(Eventually([&] { return Entry(notify)->ToggleState() == 0; }));
    EXPECT_FALSE(std::filesystem::exists(folder / "Follow.notify"));
}

// The menu and a left click on the item start the manager beside the tray, with
// nothing between that could take its arguments for more.
TEST_F(TrayEndToEnd, TheMenuAndALeftClickStartTheManagerOfTheProgramFolder) {
    const std::filesystem::path folder = CopyProgramFolder("tray", {"orvane2-tray"});
    const std::filesystem::path started = folder / "started";
    std::ofstream(folder / "Orvane2") << "#!/bin/sh\nprintf '[%s]' \"$@\" >>'" << started.string()
                                      << "'\necho >>'" << started.string() << "'\n";
    std::filesystem::permissions(folder / "Orvane2", std::filesystem::perms::owner_all);
    StartTray(folder);
    ASSERT_TRUE(m_item);
    const auto read = [&] {
        std::ifstream file(started);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    m_item->Click(Entry(QStringLiteral("Application rules…"))->id);
    ASSERT_TRUE(Eventually([&] { return !read().empty(); }));
    m_item->Click(Entry(QStringLiteral("Open Orvane2"))->id);
    ASSERT_TRUE(Eventually([&] { return read() == "[--application-rules]\n[]\n"; })) << read();
    // a left click on the item opens the manager as "Open Orvane2" does
    m_item->Activate();
    ASSERT_TRUE(Eventually([&] { return read() == "[--application-rules]\n[]\n[]\n"; })) << read();
    // panels list the item by the program's name
    EXPECT_EQ(m_item->Title(), QStringLiteral("Orvane2"));
    // Quit ends the tray
    m_item->Click(Entry(QStringLiteral("Quit"))->id);
    EXPECT_TRUE(m_tray.waitForFinished(5000));
    EXPECT_EQ(m_tray.exitCode(), 0);
}

// The real follower under openbox: with "Follow applications" off a focus
// change switches nothing; a profile chosen in the tray reaches the mouse; on
// again, the rule of the application in focus applies.
TEST_F(TrayEndToEnd, FollowApplicationsOffKeepsTheProfileThroughAFocusChange) {
    ASSERT_NO_FATAL_FAILURE(StartDesktop({QStringLiteral("beta"), QStringLiteral("alpha")}));
    ASSERT_NO_FATAL_FAILURE(StartFollower("[Rules]\nalpha=2\nbeta=3\n", QStringLiteral("alpha: profile 2")));
    StartTray();
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral("alpha — rule alpha — profile 2");
    })) << m_item->ToolTip().toStdString();

    LineClient mouse(m_mouse.Socket());
    ASSERT_EQ(mouse.Ask("clear-log"), "ok");
    m_item->Click(Entry(QStringLiteral("Follow applications"))->id);
    ASSERT_TRUE(Eventually([&] { return Entry(QStringLiteral("Follow applications"))->ToggleState() == 0; }));
    Activate(QStringLiteral("beta"));
    // well past the settle time: nothing reaches the mouse
    Eventually([] { return false; }, 1000);
    EXPECT_EQ(mouse.Ask("counters"), "ok reports=0 sets=0 gets=0 early=0 refused=0 failed=0");
    EXPECT_TRUE(m_item->ToolTip().startsWith(QStringLiteral("alpha — rule alpha — profile 2\n")))
        << m_item->ToolTip().toStdString();

    // the user's own choice, through the follower, under the lock
    m_item->Click(Entry(QStringLiteral("Profile 4"))->id);
    EXPECT_TRUE(Eventually([&] { return mouse.Ask("state").find(" active=3 ") != std::string::npos; }));
    EXPECT_TRUE(Eventually([&] { return m_item->ToolTip().startsWith(QStringLiteral("Profile 4\n")); }))
        << m_item->ToolTip().toStdString();

    // following again: beta, in focus, takes its rule
    m_item->Click(Entry(QStringLiteral("Follow applications"))->id);
    EXPECT_TRUE(Eventually([&] {
        return m_item->ToolTip() == QStringLiteral("beta — rule beta — profile 3");
    })) << m_item->ToolTip().toStdString();
    EXPECT_TRUE(Eventually([&] { return mouse.Ask("state").find(" active=2 ") != std::string::npos; }));
    const std::string counters = mouse.Ask("counters");
    EXPECT_NE(counters.find(" early=0 refused=0 "), std::string::npos) << counters;
}

}  // namespace

}  // namespace orvane::test
