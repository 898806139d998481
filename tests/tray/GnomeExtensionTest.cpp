// What the tray and the manager say of GNOME Shell's extension, against a
// shell of the test's own on a private session bus; the shell's settings are
// changed by a gsettings of the test's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "Eventually.h"
#include "FakeGnomeShell.h"
#include "GnomeExtension.h"
#include "PrivateSessionBus.h"
#include "TestApplication.h"

namespace orvane::test {

namespace {

using State = GnomeExtension::State;

// The state is a double, as in FakeGnomeShell's stateOnEnable, so it crosses the bus as one.
QVariantMap InState(double state) { return {{QStringLiteral("state"), state}}; }

class GnomeExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon did not start";
    }

    // The bus comes before the connection made from it, both for the initialiser below and so that
    // it is destroyed last.
    PrivateSessionBus m_bus;
    QDBusConnection m_shellSide = m_bus.Connect(QStringLiteral("shell"));
};

// Several shell states fall together: 2 and 6 both read as Off, 3 and 4 both as NotForThisShell.
// An empty answer is Unseen, which is kept apart from NoShell, where nobody owns the shell's name.
TEST_F(GnomeExtensionTest, TellsWhatTheShellSaysOfTheExtension) {
    const struct {
        const char* what;
        QVariantMap info;
        State expected;
    } cases[] = {
        {"running", InState(1), State::Running},
        {"disabled", InState(2), State::Off},
        {"found at the shell's start, not enabled", InState(6), State::Off},
        {"not seen by the shell", {}, State::Unseen},
        {"failed", InState(3), State::NotForThisShell},
        {"made for another version", InState(4), State::NotForThisShell},
    };
    for (const auto& c : cases) {
        PrivateSessionBus bus;
        FakeGnomeShell shell(c.info);
        ASSERT_TRUE(shell.Serve(bus.Connect(QStringLiteral("shell"))));
        GnomeExtension extension(bus.Connection());
        EXPECT_TRUE(Eventually([&] { return extension.Now() == c.expected; })) << c.what;
    }
    GnomeExtension none(m_bus.Connection());
    // Lets the full wait pass, so that NoShell is what the extension settles on and not just what
    // it says before any answer could come.
    Eventually([] { return false; }, 200);
    EXPECT_EQ(none.Now(), State::NoShell);
}

TEST_F(GnomeExtensionTest, EnablesAnExtensionTheShellKnowsThroughTheShell) {
    FakeGnomeShell shell(InState(2));
    ASSERT_TRUE(shell.Serve(m_shellSide));
    GnomeExtension extension(m_bus.Connection());
    ASSERT_TRUE(Eventually([&] { return extension.Now() == State::Off; }));
    extension.Enable();
    // The fake puts state 1 in place of 2 and sends ExtensionStateChanged, which is how the new
    // state can reach the client.
    EXPECT_TRUE(Eventually([&] { return extension.Now() == State::Running; }));
    // Comparing the whole list also shows that the shell was asked once and not repeatedly.
    EXPECT_EQ(shell.enabled, QStringList({QStringLiteral("orvane2@orvane.org")}));
}

TEST_F(GnomeExtensionTest, SaysWhyTheShellDidNotEnableIt) {
    FakeGnomeShell shell(InState(2));
    // The fake then returns false before it touches the state or sends a signal, so the refusal
    // shows in the reply alone.
    shell.refuseEnabling = true;
    ASSERT_TRUE(shell.Serve(m_shellSide));
    GnomeExtension extension(m_bus.Connection());
    QString reason;
    // Connected before Enable(), so that a failure reported at once is caught too.
    QObject::connect(&extension, &GnomeExtension::Failed, [&](const QString& why) { reason = why; });
    ASSERT_TRUE(Eventually([&] { return extension.Now() == State::Off; }));
    extension.Enable();
    EXPECT_TRUE(Eventually([&] { return !reason.isEmpty(); }));
    EXPECT_EQ(reason, QStringLiteral("GNOME Shell did not enable the extension orvane2@orvane.org"));
    // A refusal leaves the state at 2, so the extension can still be offered for enabling.
    EXPECT_EQ(extension.Now(), State::Off);
}

// A shell that has not seen the extension gets it at the next login: it is
// added to the enabled ones and taken from the disabled ones, the others kept.
TEST_F(GnomeExtensionTest, EnablesAnExtensionTheShellHasNotSeenForTheNextLogin) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const std::string log = tools.filePath(QStringLiteral("calls")).toStdString();
    const std::string gsettings = tools.filePath(QStringLiteral("gsettings")).toStdString();
    std::ofstream(gsettings)
        << "#!/bin/sh\necho \"$*\" >>'" << log << "'\n"
        << "case \"$1 $3\" in\n"
        << "'get enabled-extensions') echo \"['other@example.org']\" ;;\n"
        << "'get disabled-extensions') echo \"['orvane2@orvane.org', 'off@example.org']\" ;;\n"
        << "esac\n";
    // Without the execute permission the search through PATH would not take this file.
    std::filesystem::permissions(gsettings, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so this gsettings is found before an installed one and the
    // settings of whoever runs the test stay untouched.
    qputenv("PATH", tools.path().toUtf8() + ':' + path);

    FakeGnomeShell shell({});
    ASSERT_TRUE(shell.Serve(m_shellSide));
    GnomeExtension extension(m_bus.Connection());
    ASSERT_TRUE(Eventually([&] { return extension.Now() == State::Unseen; }));
    extension.Enable();
    // PATH is put back and the log read with no wait, so the test relies on Enable() having
    // finished its gsettings calls when it returns.
    qputenv("PATH", path);
    EXPECT_EQ(extension.Now(), State::NextLogin);
    std::ifstream calls(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(calls), {}),
              "get org.gnome.shell enabled-extensions\n"
              "get org.gnome.shell disabled-extensions\n"
              "set org.gnome.shell enabled-extensions ['other@example.org', 'orvane2@orvane.org']\n"
              "set org.gnome.shell disabled-extensions ['off@example.org']\n");
    // the shell still does not know it: it stays one for the next login
    EXPECT_FALSE(Eventually([&] { return extension.Now() != State::NextLogin; }, 300));
}

}  // namespace

}  // namespace orvane::test
