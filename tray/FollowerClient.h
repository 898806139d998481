// The follower (orvanectl follow) as the tray sees it on the session bus: its
// properties, followed through PropertiesChanged, and its two commands. The
// name's owner alone is heard: signals and replies are matched to the
// connection that owns org.orvane.Orvane2.Follower.
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "TrayState.h"

namespace orvane {

class FollowerClient : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.orvane.Orvane2.Follower";
    static constexpr const char* kPath = "/org/orvane/Orvane2/Follower";
    static constexpr const char* kInterface = "org.orvane.Orvane2.Follower";

    explicit FollowerClient(QDBusConnection bus, QObject* parent = nullptr);

    QDBusConnection Bus() const { return m_bus; }
    // Whether a follower owns the name and has told its state.
    bool Running() const { return m_running; }
    // Whether a follower that owns the name has yet to tell its state: the
    // mouse is not to be asked meanwhile, as the follower may be asking it.
    bool Asking() const { return m_asking; }
    // The follower's state (followerRunning set); meaningful while Running().
    const TrayState& State() const { return m_state; }

    // Sent without waiting for the answer; a refusal comes as Failed.
    void SelectProfile(int profile);
    // Has the follower put library profile `name` into a library slot and select it.
    void SelectLibraryProfile(const QString& name);
    void SetFollowing(bool following);

signals:
    // Running(), Asking() or State() changed.
    void Changed();
    // A command was refused or not answered: the follower's error message.
    void Failed(const QString& message);

private slots:
    void TakeProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void Appeared();
    void Vanished();
    void Call(const QString& method, const QVariant& argument);
    void TakeAll(QDBusPendingCallWatcher* reply);
    // Asks for each property alone: one the follower cannot give leaves the others.
    void AskEach();
    // Takes the known properties of `values`; values of other types or out of
    // range leave the state as it was.
    void Take(const QVariantMap& values);

    QDBusConnection m_bus;
    bool m_running = false;
    bool m_asking = false;
    // the question for the state of the follower that appeared last; dropped
    // when it vanishes, so that its late answer is never taken for a follower
    std::unique_ptr<QDBusPendingCallWatcher> m_askingAll;
    TrayState m_state;
};

}  // namespace orvane
