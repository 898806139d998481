// A session bus of the test's own: a dbus-daemon that ends with this object.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvane::test {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    QString Address() const { return m_address; }
    // The test's own connection to it.
    QDBusConnection Connection() const { return QDBusConnection(m_connectionName); }
    // Another connection to it, of another peer, named `name` in this process.
    QDBusConnection Connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    QStringList m_connections;
};

}  // namespace orvane::test
