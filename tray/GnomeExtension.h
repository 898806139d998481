// Whether GNOME Shell runs the extension orvane2@orvane.org, which shows the
// follower the focus, and the one action that mends it where the user can:
// enabling it. A shell that has not seen the extension (installed after its
// start) finds it only at the next login: it is then enabled for that login in
// the shell's settings (gsettings), as EnableExtension cannot.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class QDBusPendingCallWatcher;

namespace orvane {

class GnomeExtension : public QObject {
    Q_OBJECT
public:
    enum class State {
        NoShell,          // no GNOME Shell, or not answered yet: nothing to say
        Running,          // nothing to say either
        Off,              // the shell knows it, not enabled: Enable()
        Unseen,           // the shell has not seen it: Enable() for the next login
        NextLogin,        // enabled; the shell runs it from the next login on
        NotForThisShell,  // failed or made for another version: no action here
    };

    explicit GnomeExtension(QDBusConnection bus, QObject* parent = nullptr);

    State Now() const { return m_state; }
    void Enable();

signals:
    void Changed();
    // The shell refused or the settings could not be changed: why.
    void Failed(const QString& reason);

private slots:
    void StateChanged(const QString& uuid, const QVariantMap& info);

private:
    void Ask();
    void Take(QDBusPendingCallWatcher* call);
    void Set(State state);
    void EnableForNextLogin();

    QDBusConnection m_bus;
    State m_state = State::NoShell;
    bool m_enabledForNextLogin = false;
};

}  // namespace orvane
