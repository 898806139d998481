/*
 * Connects tests to a bus daemon of their own and remembers the connection names, since Qt keeps a
 * named connection until it is disconnected by name, which the destructor does.
 */
#include "PrivateSessionBus.h"

namespace orvane::test {

PrivateSessionBus::PrivateSessionBus() {
    if (!m_daemon.Running()) return;
    m_connectionName = QStringLiteral("test-session-bus");
    QDBusConnection::connectToBus(Address(), m_connectionName);
}

QDBusConnection PrivateSessionBus::Connect(const QString& name) {
    m_connections << name;
    return QDBusConnection::connectToBus(Address(), name);
}

PrivateSessionBus::~PrivateSessionBus() {
    for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

}  // namespace orvane::test
