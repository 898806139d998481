/*
 * Answers for GNOME Shell with one stored info map, whichever uuid is asked about. Enabling writes
 * the new state into that map and signals it, so the signal and later answers agree.
 */
#include "FakeGnomeShell.h"

#include <QDBusMessage>

namespace orvane::test {

bool FakeGnomeShell::Serve(QDBusConnection connection) {
    m_connection = connection;
    return connection.registerObject(QStringLiteral("/org/gnome/Shell"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.gnome.Shell"));
}

QVariantMap FakeGnomeShell::GetExtensionInfo(const QString&) { return m_info; }

bool FakeGnomeShell::EnableExtension(const QString& uuid) {
    enabled << uuid;
    // An empty map stands for an extension the shell does not know; the uuid is logged all the
    // same.
    if (refuseEnabling || m_info.isEmpty()) return false;
    m_info.insert(QStringLiteral("state"), stateOnEnable);
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/gnome/Shell"),
                                                      QStringLiteral("org.gnome.Shell.Extensions"),
                                                      QStringLiteral("ExtensionStateChanged"));
    changed << uuid << m_info;
    m_connection.send(changed);
    return true;
}

}  // namespace orvane::test
