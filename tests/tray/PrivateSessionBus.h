// A session bus of the test's own (PrivateBusDaemon) with Qt connections to it,
// which end with this object.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include "PrivateBusDaemon.h"

namespace orvane::test {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    QString Address() const { return QString::fromStdString(m_daemon.Address()); }
    // The test's own connection to it.
    QDBusConnection Connection() const { return QDBusConnection(m_connectionName); }
    // Another connection to it, of another peer, named `name` in this process.
    QDBusConnection Connect(const QString& name);

private:
    PrivateBusDaemon m_daemon;
    QString m_connectionName;
    QStringList m_connections;
};

}  // namespace orvane::test
