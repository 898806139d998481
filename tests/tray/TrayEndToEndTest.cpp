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

// Waits up to `timeoutMs` for `done`, serving the test's bus meanwhile.
bool Eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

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

}  // namespace

}  // namespace orvane::test
