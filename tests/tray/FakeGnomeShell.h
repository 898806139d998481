// GNOME Shell's extension interface as the tray and the manager ask it, for
// tests: the extension's info a test sets, and the extensions it was asked to enable.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace orvane::test {

class FakeGnomeShell : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.Extensions")
public:
    // GetExtensionInfo answers with `info` (empty: the shell has not seen the extension).
    explicit FakeGnomeShell(QVariantMap info) : m_info(std::move(info)) {}
    // Serves the object on `connection` and takes the shell's name; false when that failed.
    bool Serve(QDBusConnection connection);

    QStringList enabled;          // the uuids EnableExtension was given
    double stateOnEnable = 1;     // the state an enabled extension takes
    bool refuseEnabling = false;  // EnableExtension answers false

public slots:
    QVariantMap GetExtensionInfo(const QString& uuid);
    bool EnableExtension(const QString& uuid);

private:
    QVariantMap m_info;
    QDBusConnection m_connection{QString()};
};

}  // namespace orvane::test
