// The desktop's side of the tray protocol, for tests: a watcher that items
// register with, which also claims a host so that Qt's items use it.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace orvane::test {

class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    // Takes org.kde.StatusNotifierWatcher on `bus`; false when that failed.
    bool Serve(QDBusConnection bus);

    QStringList Items() const { return m_items; }
    bool HostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service) { Q_UNUSED(service); }

signals:
    void StatusNotifierItemRegistered(const QString& service);

private:
    QStringList m_items;  // "service/path" as the protocol lists them
};

}  // namespace orvane::test
