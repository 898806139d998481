// The application profiles' line about the follower, against a follower of the
// test's own on a private session bus.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "Eventually.h"
#include "FakeFollower.h"
#include "FakeGnomeShell.h"
#include "FollowerStateLine.h"
#include "PrivateSessionBus.h"
#include "TestApplication.h"

namespace orvane::test {

namespace {

using Keys = std::pair<QString, QString>;

// The caption's key and the key of the action offered with it, compared together so that a state
// never passes with another state's button.
Keys Shown(const FollowerStateLine& line) { return {line.TextKey(), line.ActionKey()}; }

const Keys kOn{QStringLiteral("Str_FollowerOn"), QStringLiteral("Str_FollowerPause")};
const Keys kPaused{QStringLiteral("Str_FollowerPaused"), QStringLiteral("Str_FollowerResume")};
const Keys kNotRunning{QStringLiteral("Str_FollowerNotRunning"), QStringLiteral("Str_FollowerStart")};

// Runs each test on a session bus and in a folder of its own. A follower on the machine's real
// session is not seen, and the only orvanectl in the folder is one the test writes.
class FollowerStateLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The members are built before SetUp, so the bus has had its start by now and only the
        // outcome is checked. A failed ASSERT here keeps the test body from running.
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(m_folder.isValid());
    }
    std::filesystem::path Folder() const { return m_folder.path().toStdString(); }

    PrivateSessionBus m_bus;
    QTemporaryDir m_folder;
};

TEST_F(FollowerStateLineTest, SaysOnPausedOrNotRunningAndItsActionChangesThat) {
    FollowerStateLine line(m_bus.Connection(), Folder());
    // Nothing serves the follower on this bus yet, so the line reads not running from the start,
    // without waiting.
    EXPECT_EQ(Shown(line), kNotRunning);

    FakeFollower follower({{QStringLiteral("ProfileCount"), 5u}, {QStringLiteral("Following"), true}});
    ASSERT_TRUE(follower.Serve(m_bus.Connect(QStringLiteral("follower"))));
    // News of the follower arrives over the bus, so the state is waited for instead of read once.
    ASSERT_TRUE(Eventually([&] { return Shown(line) == kOn; }));
    // Act does what the line offers at that moment: while on it asks for false, while paused for
    // true.
    line.Act();
    ASSERT_TRUE(Eventually([&] { return follower.commands.size() == 1; }));
    // The test plays the follower's part and announces the new value itself. Waiting for the
    // command first keeps the two steps in order.
    follower.Change({{QStringLiteral("Following"), false}});
    ASSERT_TRUE(Eventually([&] { return Shown(line) == kPaused; }));
    line.Act();
    ASSERT_TRUE(Eventually([&] { return follower.commands.size() == 2; }));
    EXPECT_EQ(follower.commands,
              QStringList({QStringLiteral("SetFollowing false"), QStringLiteral("SetFollowing true")}));

    follower.Leave();
    EXPECT_TRUE(Eventually([&] { return Shown(line) == kNotRunning; }));
}

TEST_F(FollowerStateLineTest, UnderGnomeShellWithoutTheExtensionItsActionEnablesIt) {
    FakeGnomeShell shell({{QStringLiteral("state"), 2.0}});
    ASSERT_TRUE(shell.Serve(m_bus.Connect(QStringLiteral("shell"))));
    FollowerStateLine line(m_bus.Connection(), Folder());
    const Keys off{QStringLiteral("Str_GnomeExtensionOff"), QStringLiteral("Str_GnomeExtensionEnable")};
    ASSERT_TRUE(Eventually([&] { return Shown(line) == off; }));
    // Enabling the extension does not bring a follower onto this bus, so the line goes on to not
    // running.
    line.Act();
    EXPECT_TRUE(Eventually([&] { return Shown(line) == kNotRunning; }));
    EXPECT_EQ(shell.enabled, QStringList({QStringLiteral("orvane2@orvane.org")}));
}

TEST_F(FollowerStateLineTest, StartTellsWhyTheFollowerCouldNotRun) {
    // A script stands in for orvanectl, with its message on standard error and a failing exit
    // code. The stream closes at the end of the statement; Linux refuses to run a file still open
    // for writing.
    std::ofstream(Folder() / "orvanectl")
        << "#!/bin/sh\necho 'orvanectl: the desktop shows no focus' >&2\nexit 4\n";
    // A file made by ofstream is not executable, so the line could not start it without this.
    std::filesystem::permissions(Folder() / "orvanectl", std::filesystem::perms::owner_all);
    FollowerStateLine line(m_bus.Connection(), Folder());
    QString reason;
    QObject::connect(&line, &FollowerStateLine::CannotStart, [&](const QString& why) { reason = why; });
    line.Act();
    EXPECT_TRUE(Eventually([&] { return !reason.isEmpty(); }));
    // The message arrives without its "orvanectl: " prefix.
    EXPECT_EQ(reason, QStringLiteral("the desktop shows no focus"));
    EXPECT_EQ(Shown(line), kNotRunning);
}

// The follower's end named what the desktop lacks: the line says so until a
// follower runs; words without a known lack leave it at not running.
TEST_F(FollowerStateLineTest, SaysWhatTheDesktopLacksOnceAStartedFollowerNamedIt) {
    // The tag in brackets decides lackKey and the words after it become the detail. The last case
    // has no tag, so both stay empty although the start failed just the same.
    const struct {
        const char* lastLine;
        QString lackKey;
        const char* detail;
    } cases[] = {
        {"orvanectl: [no-active-window] cannot see which application has the focus: the X display :1 has ...",
         QStringLiteral("Str_FocusLackNoActiveWindow"),
         "cannot see which application has the focus: the X display :1 has ..."},
        {"orvanectl: [no-display] no desktop session to follow", QStringLiteral("Str_FocusLackNoDisplay"),
         "no desktop session to follow"},
        {"orvanectl: cannot reach the session bus", QString(), ""},
    };
    for (const auto& c : cases) {
        // The script prints "starting" first, so the case passes only if the last line is the one
        // taken. Each round overwrites the script of the one before.
        std::ofstream(Folder() / "orvanectl")
            << "#!/bin/sh\necho 'orvanectl: starting' >&2\necho '" << c.lastLine << "' >&2\nexit 4\n";
        std::filesystem::permissions(Folder() / "orvanectl", std::filesystem::perms::owner_all);
        FollowerStateLine line(m_bus.Connection(), Folder());
        QString reason;
        QObject::connect(&line, &FollowerStateLine::CannotStart, [&](const QString& why) { reason = why; });
        line.Act();
        // CannotStart comes in every case, with or without a tag, and the lack must be in place by
        // then: the checks below do not wait.
        ASSERT_TRUE(Eventually([&] { return !reason.isEmpty(); })) << c.lastLine;
        EXPECT_EQ(line.LackKey(), c.lackKey) << c.lastLine;
        EXPECT_EQ(line.LackDetail().toStdString(), c.detail) << c.lastLine;
        // A known lack changes the caption only; the action offered is still to start the
        // follower.
        EXPECT_EQ(Shown(line), c.lackKey.isEmpty() ? kNotRunning
                                                   : Keys(QStringLiteral("Str_TrayCannotFollow"),
                                                          QStringLiteral("Str_FollowerStart")))
            << c.lastLine;
        // Without a lack there is nothing for a running follower to clear.
        if (c.lackKey.isEmpty()) continue;
        // a follower that comes after all is what the line shows
        FakeFollower follower({{QStringLiteral("ProfileCount"), 5u}, {QStringLiteral("Following"), true}});
        ASSERT_TRUE(follower.Serve(m_bus.Connect(QStringLiteral("follower"))));
        EXPECT_TRUE(Eventually([&] { return Shown(line) == kOn; })) << c.lastLine;
        EXPECT_TRUE(line.LackKey().isEmpty());
        follower.Leave();
        // Once a follower has run, the lack is forgotten: after it leaves, the line says plainly
        // not running and does not name the old lack again.
        EXPECT_TRUE(Eventually([&] { return Shown(line) == kNotRunning; })) << c.lastLine;
    }
}

}  // namespace

}  // namespace orvane::test
