/*
 * Keeps track of how GNOME Shell stands to one extension and enables it on request. The
 * constructor and the shell's signals lead to Ask, whose answer Take translates into a State; Set
 * stores it and emits Changed. Enable goes one of two ways: over the bus when the shell knows the
 * extension, or through the gsettings program when it does not. The bus calls are asynchronous,
 * while gsettings is waited for.
 */
#include "GnomeExtension.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "GnomeShellExtension.h"

namespace orvane {

namespace {

const QString kShell = QStringLiteral("org.gnome.Shell");
const QString kShellPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensions = QStringLiteral("org.gnome.Shell.Extensions");
const QString kUuid = QString::fromLatin1(kGnomeShellExtensionUuid);
// the shell's ExtensionState: 1 enabled and running, 3 failed, 4 made for other versions
constexpr double kEnabled = 1;
constexpr double kError = 3;
constexpr double kOutOfDate = 4;
constexpr int kSettingsWaitMs = 5000;

QDBusMessage ShellCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kShell, kShellPath, kExtensions, method);
    call << kUuid;
    return call;
}

// The uuids of a gsettings string list ("['a@b', 'c@d']", "@as []").
QStringList ParseUuids(const QString& list) {
    // "['a@b', 'c@d']" gives a@b and c@d; "@as []" has no quotes and gives an empty list.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    QStringList uuids;
    for (auto it = quoted.globalMatch(list); it.hasNext();) uuids << it.next().captured(1);
    return uuids;
}

// The inverse of ParseUuids. Nothing is escaped, which suffices because a parsed uuid cannot
// contain a single quote. An empty list becomes "[]".
QString FormatUuids(const QStringList& uuids) {
    QStringList quoted;
    for (const QString& uuid : uuids) quoted << QLatin1Char('\'') + uuid + QLatin1Char('\'');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Runs gsettings with `arguments`; its output, or none when it failed.
std::optional<QString> Gsettings(const QStringList& arguments) {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), arguments);
    // Blocks the caller for up to five seconds per run. The wait also returns false when the
    // program could not be started, so a system without gsettings ends here as well.
    if (!gsettings.waitForFinished(kSettingsWaitMs) || gsettings.exitStatus() != QProcess::NormalExit ||
        gsettings.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
}

}  // namespace

GnomeExtension::GnomeExtension(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    auto* watcher = new QDBusServiceWatcher(kShell, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty())
                    Set(State::NoShell);
                else
                    Ask();
            });
    m_bus.connect(kShell, kShellPath, kExtensions, QStringLiteral("ExtensionStateChanged"), this,
                  SLOT(StateChanged(QString, QVariantMap)));
    // The watcher reports only later changes of owner; a shell that already runs is asked here.
    // Without one the state stays NoShell.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(kShell)) Ask();
}

void GnomeExtension::Ask() {
    auto* reply =
        new QDBusPendingCallWatcher(m_bus.asyncCall(ShellCall(QStringLiteral("GetExtensionInfo"))), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, &GnomeExtension::Take);
}

void GnomeExtension::Take(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QVariantMap> reply = *call;
    if (reply.isError()) return Set(State::NoShell);
    const QVariantMap info = reply.value();
    bool known = false;
    const double state = info.value(QStringLiteral("state")).toDouble(&known);
    // An empty answer has no state, so the conversion fails and the shell does not know the
    // extension. The flag keeps NextLogin in place when the shell is asked again after the
    // settings were written; otherwise the state would fall back to Unseen.
    if (!known || info.isEmpty()) return Set(m_enabledForNextLogin ? State::NextLogin : State::Unseen);
    if (state == kEnabled) return Set(State::Running);
    if (state == kError || state == kOutOfDate) return Set(State::NotForThisShell);
    // Any other number counts as known to the shell but not running, the one state in which
    // EnableExtension is tried.
    Set(State::Off);
}

void GnomeExtension::StateChanged(const QString& uuid, const QVariantMap&) {
    // The signal serves only as a prompt to ask: its own map is left unread, so the state is
    // interpreted in Take alone.
    if (uuid == kUuid) Ask();
}

void GnomeExtension::Set(State state) {
    if (state == m_state) return;
    m_state = state;
    emit Changed();
}

void GnomeExtension::Enable() {
    if (m_state == State::Unseen) return EnableForNextLogin();
    // In the remaining states there is nothing to enable, or enabling would not help, so the
    // request is dropped without a Failed.
    if (m_state != State::Off) return;
    auto* reply =
        new QDBusPendingCallWatcher(m_bus.asyncCall(ShellCall(QStringLiteral("EnableExtension"))), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<bool> enabled = *call;
        if (enabled.isError())
            emit Failed(enabled.error().message());
        else if (!enabled.value())
            emit Failed(QStringLiteral("GNOME Shell did not enable the extension %1").arg(kUuid));
        // Asked after a refusal too, so that m_state follows what the shell reports and not what
        // was requested.
        Ask();
    });
}

void GnomeExtension::EnableForNextLogin() {
    const QString schema = QStringLiteral("org.gnome.shell");
    const auto enabled = Gsettings({QStringLiteral("get"), schema, QStringLiteral("enabled-extensions")});
    const auto disabled = Gsettings({QStringLiteral("get"), schema, QStringLiteral("disabled-extensions")});
    // When the enabled list could not be read, this would hold our uuid alone. The test of enabled
    // below then stops before the write, which would otherwise wipe out the user's other
    // extensions.
    QStringList on = enabled ? ParseUuids(*enabled) : QStringList();
    QStringList off = disabled ? ParseUuids(*disabled) : QStringList();
    if (!on.contains(kUuid)) on << kUuid;
    // The shell lets the disabled list win over the enabled one, so the uuid has to leave it as
    // well.
    off.removeAll(kUuid);
    const bool changed =
        enabled &&
        Gsettings({QStringLiteral("set"), schema, QStringLiteral("enabled-extensions"), FormatUuids(on)}) &&
        (!disabled ||
         Gsettings({QStringLiteral("set"), schema, QStringLiteral("disabled-extensions"), FormatUuids(off)}));
    if (!changed) {
        emit Failed(QStringLiteral("the settings of GNOME Shell could not be changed (gsettings)"));
        return;
    }
    // Set before the state, and kept for the life of this object, so that later answers in Take
    // still give NextLogin.
    m_enabledForNextLogin = true;
    Set(State::NextLogin);
}

}  // namespace orvane
