// A follower's face on the session bus, for tests: the properties a test sets,
// sent with PropertiesChanged, and the commands it was given.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace orvane::test {

class FakeFollower : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Orvane2.Follower")
    Q_PROPERTY(uint ActiveProfile READ ActiveProfile)
    Q_PROPERTY(uint ProfileCount READ ProfileCount)
    Q_PROPERTY(bool MouseConnected READ MouseConnected)
    Q_PROPERTY(QString Application READ Application)
    Q_PROPERTY(QString Rule READ Rule)
    Q_PROPERTY(bool Following READ Following)
public:
    // The properties GetAll answers with, until Change().
    explicit FakeFollower(QVariantMap properties);

    // Serves the object on `connection` and takes the follower's name; false when that failed.
    bool Serve(QDBusConnection connection);
    // Lets go of the name, as a follower that ends.
    void Leave();
    // Takes `changed` and sends them with PropertiesChanged.
    void Change(const QVariantMap& changed);
    // Sends PropertiesChanged of the follower's object from `connection`,
    // whoever owns the name, without taking the values.
    static void SendChange(QDBusConnection connection, const QVariantMap& changed);

    uint ActiveProfile() const { return m_properties.value(QStringLiteral("ActiveProfile")).toUInt(); }
    uint ProfileCount() const { return m_properties.value(QStringLiteral("ProfileCount")).toUInt(); }
    bool MouseConnected() const { return m_properties.value(QStringLiteral("MouseConnected")).toBool(); }
    QString Application() const { return m_properties.value(QStringLiteral("Application")).toString(); }
    QString Rule() const { return m_properties.value(QStringLiteral("Rule")).toString(); }
    bool Following() const { return m_properties.value(QStringLiteral("Following")).toBool(); }

    // The commands in the order they came: "SelectProfile 3", "SelectLibraryProfile Quake",
    // "SetFollowing false".
    QStringList commands;
    // When not empty, SelectProfile answers with this error name.
    QString refuseWith;

public slots:
    void SelectProfile(uint profile);
    void SelectLibraryProfile(const QString& name);
    void SetFollowing(bool following);

private:
    QVariantMap m_properties;
    QDBusConnection m_connection{QString()};
};

}  // namespace orvane::test
