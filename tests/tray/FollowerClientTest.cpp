// The tray's view of the follower, against a follower of the test's own on a
// private session bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "Eventually.h"
#include "FakeFollower.h"
#include "FollowerClient.h"
#include "PrivateSessionBus.h"
#include "TestApplication.h"

namespace orvane::test {

namespace {

// Serves the events already sent for a moment, for checks that something did not happen.
void Settle() {
    // The condition is never true, so the wait runs its full time instead of ending early.
    Eventually([] { return false; }, 200);
}

// The starting values differ from what a default state would hold, so a test can tell a value that
// was read from one that was never set.
QVariantMap ChosenByRule() {
    return {{QStringLiteral("ActiveProfile"), 2u},
            {QStringLiteral("ProfileCount"), 5u},
            {QStringLiteral("MouseConnected"), true},
            {QStringLiteral("Application"), QStringLiteral("steam_app_730")},
            {QStringLiteral("Rule"), QStringLiteral("steam_app_*")},
            {QStringLiteral("Following"), true}};
}

// A follower whose GetAll fails, as one whose text the bus refused did, and
// whose Application alone cannot be read.
class FollowerFailingGetAll : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Get carries the interface and then the property name. GetAll carries the interface
        // alone, so value(1) gives an invalid QVariant and the name comes out empty.
        const QString property = message.arguments().value(1).toString();
        if (message.member() == QStringLiteral("GetAll") || property == QStringLiteral("Application"))
            return connection.send(
                message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("not UTF-8")));
        // Get is declared to return a variant, so the value is wrapped in QDBusVariant; unwrapped,
        // ActiveProfile would go out as a plain unsigned integer.
        const QDBusVariant value(ChosenByRule().value(property));
        return connection.send(message.createReply(QVariant::fromValue(value)));
    }
};

// A follower that holds GetAll unanswered, as one that ends while it starts.
class FollowerHoldingGetAll : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // Keeping the call lets the test answer it later, as a reply needs the caller and serial
        // of its request. Returning true tells Qt the call is handled, so Qt sends no error of its
        // own and the client goes on waiting.
        held = message;
        return true;
    }
    QDBusMessage held;
};

class FollowerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon did not start";
    }

    // Declared first because the next member's initialiser calls Connect() on it. Members are
    // destroyed in reverse order, so the follower goes before the bus it was served on.
    PrivateSessionBus m_bus;
    QDBusConnection m_followerSide = m_bus.Connect(QStringLiteral("follower"));
    FakeFollower m_follower{ChosenByRule()};
};

TEST_F(FollowerClientTest, TakesTheStateAndItsChangesFromTheNamesOwnerAlone) {
    ASSERT_TRUE(m_follower.Serve(m_followerSide));
    FollowerClient client(m_bus.Connection());
    // The client asks over the bus and the fake answers from this same process, so the state is
    // there only after events have been served.
    ASSERT_TRUE(Eventually([&] { return client.Running(); }));
    EXPECT_EQ(client.State().activeProfile, 2);
    EXPECT_EQ(client.State().profileCount, 5);
    EXPECT_TRUE(client.State().mouseConnected);
    EXPECT_EQ(client.State().application, QStringLiteral("steam_app_730"));
    EXPECT_EQ(client.State().rule, QStringLiteral("steam_app_*"));
    EXPECT_TRUE(client.State().following);
    EXPECT_TRUE(client.State().followerRunning);

    m_follower.Change({{QStringLiteral("ActiveProfile"), 4u},
                       {QStringLiteral("Application"), QString()},
                       {QStringLiteral("Rule"), QString()}});
    // The three values travel in one signal, so once the profile has gone from 2 to 4 the
    // application can be checked without another wait.
    ASSERT_TRUE(Eventually([&] { return client.State().activeProfile == 4; }));
    EXPECT_TRUE(client.State().application.isEmpty());

    // another peer's signal on the same path and interface changes nothing
    FakeFollower::SendChange(m_bus.Connect(QStringLiteral("impostor")),
                             {{QStringLiteral("ActiveProfile"), 1u}});
    // Profile 1 is within the count of 5, so its sender is the one thing that speaks against it.
    // The state is already as expected before the signal arrives, hence the wait before the check.
    Settle();
    EXPECT_EQ(client.State().activeProfile, 4);
}

TEST_F(FollowerClientTest, AFailingGetAllStillLeavesAFollowerRunningWithEveryPropertyItCanGive) {
    FollowerFailingGetAll follower;
    // A virtual object gets the raw calls, property reads included, which lets it fail GetAll
    // where FakeFollower would have Qt answer it.
    ASSERT_TRUE(m_followerSide.registerVirtualObject(QString::fromLatin1(FollowerClient::kPath), &follower));
    ASSERT_TRUE(m_followerSide.registerService(QString::fromLatin1(FollowerClient::kService)));
    FollowerClient client(m_bus.Connection());
    // the tray drives the mouse itself only while no follower runs
    ASSERT_TRUE(Eventually([&] { return client.Running(); }));
    // GetAll brought no values, so running and knowing the rule are waited for separately. The
    // values can only come from reads of single properties.
    ASSERT_TRUE(Eventually([&] { return client.State().rule == QStringLiteral("steam_app_*"); }));
    EXPECT_EQ(client.State().activeProfile, 2);
    EXPECT_EQ(client.State().profileCount, 5);
    EXPECT_TRUE(client.State().mouseConnected);
    EXPECT_TRUE(client.State().following);
    // The failed read of Application costs that one property; the four checked above still have
    // their values.
    EXPECT_TRUE(client.State().application.isEmpty());
    Settle();
    EXPECT_TRUE(client.Running());
    m_followerSide.unregisterService(QString::fromLatin1(FollowerClient::kService));
    // The connection is the fixture's and outlives this local follower, so the object is taken off
    // it before it is destroyed.
    m_followerSide.unregisterObject(QString::fromLatin1(FollowerClient::kPath));
}

// The bus answers for a follower that ended before it answered: that answer
// is no follower.
TEST_F(FollowerClientTest, AFollowerThatLeavesBeforeItAnswersIsNotTakenForRunning) {
    FollowerHoldingGetAll follower;
    ASSERT_TRUE(m_followerSide.registerVirtualObject(QString::fromLatin1(FollowerClient::kPath), &follower));
    ASSERT_TRUE(m_followerSide.registerService(QString::fromLatin1(FollowerClient::kService)));
    FollowerClient client(m_bus.Connection());
    // A default QDBusMessage is of the invalid type, so this turns true when GetAll has arrived.
    // The follower must not leave before then, or there would be no open question to test.
    ASSERT_TRUE(Eventually([&] { return follower.held.type() == QDBusMessage::MethodCallMessage; }));
    EXPECT_TRUE(client.Asking());
    // Giving up the name alone ends the client's asking, though the call is still unanswered.
    m_followerSide.unregisterService(QString::fromLatin1(FollowerClient::kService));
    ASSERT_TRUE(Eventually([&] { return !client.Asking(); }));
    // The connection stays open, so the test sends the late error itself in the bus's place. An
    // error from a follower that still owns its name does count as running, as the failing GetAll
    // test shows; this one comes after the name is gone.
    m_followerSide.send(follower.held.createErrorReply(QDBusError::NoReply, QStringLiteral("disconnected")));
    Settle();
    EXPECT_FALSE(client.Running());
    m_followerSide.unregisterObject(QString::fromLatin1(FollowerClient::kPath));
}

TEST_F(FollowerClientTest, ValuesOfAnotherTypeOrOutOfRangeLeaveTheStateAsItWas) {
    ASSERT_TRUE(m_follower.Serve(m_followerSide));
    FollowerClient client(m_bus.Connection());
    ASSERT_TRUE(Eventually([&] { return client.Running(); }));
    // Several of these would convert to a plausible value: the text "3" to profile 3, 0u to false,
    // 7u to "7". The checks therefore fail if the client converts instead of looking at the type.
    const QVariantMap bad[] = {
        {{QStringLiteral("ActiveProfile"), QStringLiteral("3")}},
        {{QStringLiteral("ActiveProfile"), -1}},
        {{QStringLiteral("ActiveProfile"), 9u}},
        {{QStringLiteral("ProfileCount"), 200u}},
        {{QStringLiteral("MouseConnected"), 0u}},
        {{QStringLiteral("Rule"), 7u}},
    };
    for (const QVariantMap& change : bad) {
        m_follower.Change(change);
        // Nothing is meant to change, so there is no condition to wait for. The state is carried
        // from case to case, and a value wrongly taken would fail the later ones too.
        Settle();
        // Each map holds a single key, so firstKey() names the property at fault.
        EXPECT_EQ(client.State().activeProfile, 2) << change.firstKey().toStdString();
        EXPECT_EQ(client.State().profileCount, 5) << change.firstKey().toStdString();
        EXPECT_TRUE(client.State().mouseConnected) << change.firstKey().toStdString();
        EXPECT_EQ(client.State().rule, QStringLiteral("steam_app_*")) << change.firstKey().toStdString();
    }
    // a profile beyond the model's count is no profile the tray can show
    m_follower.Change({{QStringLiteral("ProfileCount"), 3u}, {QStringLiteral("ActiveProfile"), 4u}});
    ASSERT_TRUE(Eventually([&] { return client.State().profileCount == 3; }));
    // Profile 4 fitted the old count of 5 but not the new 3. The result is 0, not the earlier 2,
    // unlike the 9 above, which left the 2 standing.
    EXPECT_EQ(client.State().activeProfile, 0);
}

TEST_F(FollowerClientTest, CommandsReachTheFollowerAndARefusalIsReported) {
    ASSERT_TRUE(m_follower.Serve(m_followerSide));
    FollowerClient client(m_bus.Connection());
    ASSERT_TRUE(Eventually([&] { return client.Running(); }));
    QStringList failures;
    QObject::connect(&client, &FollowerClient::Failed, [&](const QString& message) { failures << message; });
    client.SelectProfile(3);
    client.SelectLibraryProfile(QStringLiteral("Half-Life 2"));
    client.SetFollowing(false);
    // The slots run while events are served, so the commands are waited for before their order is
    // compared.
    ASSERT_TRUE(Eventually([&] { return m_follower.commands.size() == 3; }));
    EXPECT_EQ(m_follower.commands, QStringList({QStringLiteral("SelectProfile 3"),
                                                QStringLiteral("SelectLibraryProfile Half-Life 2"),
                                                QStringLiteral("SetFollowing false")}));
    EXPECT_TRUE(failures.isEmpty());

    // Set after the first three commands, so the refusal can only belong to the SelectProfile(1)
    // that follows.
    m_follower.refuseWith = QStringLiteral("org.orvane.Orvane2.Error.Busy");
    client.SelectProfile(1);
    ASSERT_TRUE(Eventually([&] { return !failures.isEmpty(); }));
    // The text is the command's name followed by the message of the error reply; the D-Bus error
    // name is not in it.
    EXPECT_EQ(failures.first(), QStringLiteral("SelectProfile: the mouse is busy"));
}

TEST_F(FollowerClientTest, AFollowerThatComesLaterIsTakenUpAndOneThatEndsLetGo) {
    FollowerClient client(m_bus.Connection());
    int changes = 0;
    QObject::connect(&client, &FollowerClient::Changed, [&] { ++changes; });
    // Gives the client time to find that the name has no owner, so that the check is not made
    // before it could have learned anything.
    Settle();
    EXPECT_FALSE(client.Running());
    ASSERT_TRUE(m_follower.Serve(m_followerSide));
    ASSERT_TRUE(Eventually([&] { return client.Running(); }));
    EXPECT_EQ(client.State().activeProfile, 2);
    m_follower.Leave();
    ASSERT_TRUE(Eventually([&] { return !client.Running(); }));
    // Nothing of the old follower may linger: profile 2, the rule and the rest go back to their
    // defaults.
    EXPECT_EQ(client.State(), TrayState{});
    // One change for the follower taken up with all its values and one for its end; the wait
    // without a follower added none.
    EXPECT_EQ(changes, 2);
}

}  // namespace

}  // namespace orvane::test
