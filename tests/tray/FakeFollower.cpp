/*
 * Plays the follower for tests over D-Bus: Serve() exports the slots and properties, commands from
 * callers land in the slots and are written to `commands`, and Change() alters the stored
 * properties and signals it. The getters Qt reads for a caller draw on those same properties.
 * Serve() comes before Change() and Leave(), which use the connection it stores.
 */
#include "FakeFollower.h"

#include <QDBusMessage>

namespace orvane::test {

namespace {

const QString kService = QStringLiteral("org.orvane.Orvane2.Follower");
const QString kPath = QStringLiteral("/org/orvane/Orvane2/Follower");
const QString kInterface = QStringLiteral("org.orvane.Orvane2.Follower");

}  // namespace

FakeFollower::FakeFollower(QVariantMap properties) : m_properties(std::move(properties)) {}

bool FakeFollower::Serve(QDBusConnection connection) {
    m_connection = connection;
    // The object goes up before the name, so a client that sees the name appear finds something to
    // ask.
    return connection.registerObject(
               kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
           connection.registerService(kService);
}

void FakeFollower::Leave() {
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(kPath);
}

void FakeFollower::Change(const QVariantMap& changed) {
    for (auto it = changed.begin(); it != changed.end(); ++it) m_properties.insert(it.key(), it.value());
    SendChange(m_connection, changed);
}

void FakeFollower::SendChange(QDBusConnection connection, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The signal's three arguments are interface, changed values and invalidated names; the empty
    // list keeps its signature complete.
    signal << kInterface << changed << QStringList();
    connection.send(signal);
}

void FakeFollower::SelectProfile(uint profile) {
    commands << QStringLiteral("SelectProfile %1").arg(profile);
    // A refused command is recorded too; sendErrorReply() takes the place of the normal reply.
    if (!refuseWith.isEmpty()) sendErrorReply(refuseWith, QStringLiteral("the mouse is busy"));
}

void FakeFollower::SelectLibraryProfile(const QString& name) {
    commands << QStringLiteral("SelectLibraryProfile ") + name;
}

void FakeFollower::SetFollowing(bool following) {
    commands << QStringLiteral("SetFollowing %1")
                    .arg(following ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace orvane::test
