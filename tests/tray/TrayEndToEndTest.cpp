// orvane2-tray as a desktop's panel sees it: registered with a watcher of the
// test's own on a private session bus, under a real X server, against the
// strict virtual mouse.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "Eventually.h"
#include "FakeFollower.h"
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
        m_tray.terminate();
        m_tray.waitForFinished(5000);
    }

    // Starts the tray and waits until it has registered its item.
    void StartTray() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
        environment.insert(QStringLiteral("TAMSEL_DEVICE"),
                           QStringLiteral("virtual:") + QString::fromStdString(m_mouse.Socket().string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_tray.setProcessEnvironment(environment);
        m_tray.setProcessChannelMode(QProcess::ForwardedChannels);
        m_tray.start(QString::fromStdString((kProgramFolder / "orvane2-tray").string()), {});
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
    std::optional<TrayBusProbe> m_item;
};

TEST_F(TrayEndToEnd, ShowsTheMousesProfileAndSelectsOneOnIt) {
    StartTray();
    ASSERT_TRUE(m_item);
    EXPECT_TRUE(ShowsProfile(1)) << m_item->ToolTip().toStdString();

    LineClient mouse(m_mouse.Socket());
    // the mouse's own button: the tray shows it within a second
    ASSERT_EQ(mouse.Ask("profile-report 3"), "ok");
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ShowsProfile(4)) << m_item->ToolTip().toStdString();
    EXPECT_LT(clock.elapsed(), 1000);

    // one radio item per profile, the mouse's checked; the follower's item
    // waits for a follower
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
    EXPECT_FALSE(following->Enabled());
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
    EXPECT_FALSE(Entry(QStringLiteral("Follow applications"))->Enabled());
    const std::string counters = mouse.Ask("counters");
    std::string log = mouse.Ask("log");
    while (const auto line = mouse.ReadLine(200)) log += "\n" + *line;
    // one question: its set and its get
    EXPECT_EQ(counters, "ok reports=2 sets=1 gets=1 early=0 refused=0 failed=0") << log;
}

}  // namespace

}  // namespace orvane::test
