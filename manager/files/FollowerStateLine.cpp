#include "FollowerStateLine.h"

#include <utility>

namespace orvane {

namespace {

// the line's key and its action's
std::pair<QString, QString> KeysOf(FollowerStateLine::State state) {
    switch (state) {
        case FollowerStateLine::State::On:
            return {QStringLiteral("Str_FollowerOn"), QStringLiteral("Str_FollowerPause")};
        case FollowerStateLine::State::Paused:
            return {QStringLiteral("Str_FollowerPaused"), QStringLiteral("Str_FollowerResume")};
        case FollowerStateLine::State::ExtensionOff:
            return {QStringLiteral("Str_GnomeExtensionOff"), QStringLiteral("Str_GnomeExtensionEnable")};
        case FollowerStateLine::State::ExtensionNextLogin:
            return {QStringLiteral("Str_GnomeExtensionNextLogin"), QString()};
        case FollowerStateLine::State::NotRunning:
            break;
    }
    return {QStringLiteral("Str_FollowerNotRunning"), QStringLiteral("Str_FollowerStart")};
}

}  // namespace

FollowerStateLine::FollowerStateLine(QDBusConnection bus, std::filesystem::path programFolder,
                                     QObject* parent)
    : QObject(parent), m_follower(bus), m_launcher(std::move(programFolder)), m_extension(bus) {
    connect(&m_follower, &FollowerClient::Changed, this, [this] {
        if (m_follower.Running()) {
            m_launcher.Arrived();
            m_lastEnd = {};
        }
        emit Changed();
    });
    connect(&m_launcher, &FollowerLauncher::Failed, this, [this](const FollowerEnd& end) {
        m_lastEnd = end;
        emit Changed();
        emit CannotStart(end.words);
    });
    connect(&m_extension, &GnomeExtension::Changed, this, [this] {
        if (m_extension.Now() == GnomeExtension::State::Running && std::exchange(m_startWhenEnabled, false) &&
            !m_follower.Running())
            m_launcher.Start();
        emit Changed();
    });
    connect(&m_extension, &GnomeExtension::Failed, this, &FollowerStateLine::CannotEnable);
}

FollowerStateLine::State FollowerStateLine::Now() const {
    if (!m_follower.Running()) {
        switch (m_extension.Now()) {
            case GnomeExtension::State::Off:
            case GnomeExtension::State::Unseen:
                return State::ExtensionOff;
            case GnomeExtension::State::NextLogin:
                return State::ExtensionNextLogin;
            case GnomeExtension::State::NoShell:
            case GnomeExtension::State::Running:
            case GnomeExtension::State::NotForThisShell:
                break;
        }
        return State::NotRunning;
    }
    return m_follower.State().following ? State::On : State::Paused;
}

QString FollowerStateLine::TextKey() const {
    return LackKey().isEmpty() ? KeysOf(Now()).first : QStringLiteral("Str_TrayCannotFollow");
}

QString FollowerStateLine::LackKey() const {
    return Now() == State::NotRunning ? FocusLackKey(m_lastEnd.lack) : QString();
}

QString FollowerStateLine::LackDetail() const { return LackKey().isEmpty() ? QString() : m_lastEnd.words; }

QString FollowerStateLine::ActionKey() const { return KeysOf(Now()).second; }

void FollowerStateLine::Act() {
    switch (Now()) {
        case State::On:
            return m_follower.SetFollowing(false);
        case State::Paused:
            return m_follower.SetFollowing(true);
        case State::NotRunning:
            return m_launcher.Start();
        case State::ExtensionOff:
            m_startWhenEnabled = true;
            return m_extension.Enable();
        case State::ExtensionNextLogin:
            return;
    }
}

}  // namespace orvane
