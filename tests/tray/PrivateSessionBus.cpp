#include "PrivateSessionBus.h"

namespace orvane::test {

PrivateSessionBus::PrivateSessionBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) return;
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_connectionName = QStringLiteral("test-session-bus");
    QDBusConnection::connectToBus(m_address, m_connectionName);
}

QDBusConnection PrivateSessionBus::Connect(const QString& name) {
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

PrivateSessionBus::~PrivateSessionBus() {
    for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

}  // namespace orvane::test
