/*
 * Mirrors the properties of a service on the session bus into m_state and sends it commands. A new
 * owner of the name leads through Appeared to a GetAll call, whose answer TakeAll turns into a
 * fresh state; from then on PropertiesChanged signals update it, and the loss of the owner clears
 * it. Values from the bus enter the state through Take, whichever way they came. The commands
 * leave m_state alone: their effect shows once the service announces it.
 */
#include "FollowerClient.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaType>

#include "OrvaneRecords.h"

namespace orvane {

namespace {

constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// The names Take reads. A property added there belongs here too, or it stays unasked when GetAll
// fails.
constexpr const char* kPropertyNames[] = {"ProfileCount", "ActiveProfile", "MouseConnected",
                                          "Application",  "Rule",          "Following"};

}  // namespace

FollowerClient::FollowerClient(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // An empty owner means the name is free. A direct handover from one owner to
                // another arrives with the new one, so the state is asked for again.
                if (newOwner.isEmpty())
                    Vanished();
                else
                    Appeared();
            });
    // the bus matches the name to its owner, also across a change of owner
    m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kProperties),
                  QStringLiteral("PropertiesChanged"), this,
                  SLOT(TakeProperties(QString, QVariantMap, QStringList)));
    // The watcher tells only of changes, so an owner that was there before is looked up here,
    // after the connections are made: one that appears in between is not missed.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(QString::fromLatin1(kService)))
        Appeared();
}

void FollowerClient::Appeared() {
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kProperties), QStringLiteral("GetAll"));
    getAll << QString::fromLatin1(kInterface);
    m_asking = true;
    // Assigning deletes a watcher still waiting on an earlier owner, so that answer never reaches
    // TakeAll.
    m_askingAll = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(getAll));
    connect(m_askingAll.get(), &QDBusPendingCallWatcher::finished, this, &FollowerClient::TakeAll);
}

// Also reached from TakeAll when the name lost its owner before the call arrived. Running it twice
// is harmless, as it only resets to the same empty state.
void FollowerClient::Vanished() {
    m_askingAll.reset();
    m_asking = false;
    m_running = false;
    m_state = {};
    emit Changed();
}

void FollowerClient::TakeAll(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QVariantMap> reply = *call;
    // the watcher is still in its signal
    m_askingAll.release()->deleteLater();
    m_asking = false;
    const QDBusError::ErrorType error = reply.isError() ? reply.error().type() : QDBusError::NoError;
    if (error == QDBusError::ServiceUnknown) return Vanished();
    // any other failure still leaves a follower that owns the mouse: the tray never drives it beside one
    m_state = {};
    m_state.followerRunning = true;
    // TakeProperties ignores signals until this is set, so no change is laid over a state that has
    // not been filled yet.
    m_running = true;
    if (error == QDBusError::NoError)
        Take(reply.value());
    else
        AskEach();
    emit Changed();
}

void FollowerClient::AskEach() {
    for (const char* name : kPropertyNames) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                           QString::fromLatin1(kProperties), QStringLiteral("Get"));
        get << QString::fromLatin1(kInterface) << QString::fromLatin1(name);
        auto* reply = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
        // The captured name points to a string literal in kPropertyNames, so it is still valid
        // when the answer comes, long after the loop.
        connect(reply, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QDBusVariant> value = *done;
            // An answer that arrives after Vanished must not refill the cleared state.
            if (value.isError() || !m_running) return;
            const TrayState before = m_state;
            Take({{QString::fromLatin1(name), value.value().variant()}});
            if (m_state != before) emit Changed();
        });
    }
}

void FollowerClient::TakeProperties(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated) {
    Q_UNUSED(invalidated);
    // Every interface of an object announces its changes through this same signal, so those of
    // others are sorted out by name.
    if (!m_running || interface != QLatin1String(kInterface)) return;
    const TrayState before = m_state;
    Take(changed);
    if (m_state != before) emit Changed();
}

void FollowerClient::Take(const QVariantMap& values) {
    // The type must match exactly, as QVariant would otherwise convert a text or a signed number.
    // A name absent from the map gives an invalid value that matches no type, which is what lets a
    // map with a single property pass through Take. The range is compared unsigned, before the
    // cast: 4294967295 is refused and does not become -1.
    const auto number = [&](const char* name, int& to, int highest) {
        const QVariant value = values.value(QString::fromLatin1(name));
        if (value.metaType() == QMetaType::fromType<uint>() && value.toUInt() <= uint(highest))
            to = int(value.toUInt());
    };
    const auto flag = [&](const char* name, bool& to) {
        const QVariant value = values.value(QString::fromLatin1(name));
        if (value.metaType() == QMetaType::fromType<bool>()) to = value.toBool();
    };
    const auto text = [&](const char* name, QString& to) {
        const QVariant value = values.value(QString::fromLatin1(name));
        if (value.metaType() == QMetaType::fromType<QString>()) to = value.toString();
    };
    number("ProfileCount", m_state.profileCount, kMaxProfiles);
    number("ActiveProfile", m_state.activeProfile, kMaxProfiles);
    flag("MouseConnected", m_state.mouseConnected);
    text("Application", m_state.application);
    text("Rule", m_state.rule);
    flag("Following", m_state.following);
    // Checked after both numbers, as either may have moved: when the count falls to 3 while
    // profile 4 is active, the active profile becomes 0, not known.
    if (m_state.activeProfile > m_state.profileCount) m_state.activeProfile = 0;
}

void FollowerClient::SelectProfile(int profile) {
    // The cast makes the argument an unsigned integer on the wire; D-Bus does not convert between
    // number types.
    Call(QStringLiteral("SelectProfile"), QVariant::fromValue(uint(profile)));
}

void FollowerClient::SelectLibraryProfile(const QString& name) {
    Call(QStringLiteral("SelectLibraryProfile"), name);
}

void FollowerClient::SetFollowing(bool following) { Call(QStringLiteral("SetFollowing"), following); }

void FollowerClient::Call(const QString& method, const QVariant& argument) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface), method);
    call << argument;
    auto* reply = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The method name is captured by value because the answer comes after Call has returned. It
    // leads the message, as in "SelectProfile: ...".
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<> answer = *done;
        if (answer.isError()) emit Failed(method + QStringLiteral(": ") + answer.error().message());
    });
}

}  // namespace orvane
