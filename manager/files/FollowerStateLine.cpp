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
        case FollowerStateLine::State::NotRunning:
            break;
    }
    return {QStringLiteral("Str_FollowerNotRunning"), QStringLiteral("Str_FollowerStart")};
}

}  // namespace

FollowerStateLine::FollowerStateLine(QDBusConnection bus, std::filesystem::path programFolder, QObject* parent)
    : QObject(parent), m_follower(std::move(bus)), m_launcher(std::move(programFolder)) {
    connect(&m_follower, &FollowerClient::Changed, this, [this] {
        if (m_follower.Running()) m_launcher.Arrived();
        emit Changed();
    });
    connect(&m_launcher, &FollowerLauncher::Failed, this, &FollowerStateLine::CannotStart);
}

FollowerStateLine::State FollowerStateLine::Now() const {
    if (!m_follower.Running()) return State::NotRunning;
    return m_follower.State().following ? State::On : State::Paused;
}

QString FollowerStateLine::TextKey() const { return KeysOf(Now()).first; }

QString FollowerStateLine::ActionKey() const { return KeysOf(Now()).second; }

void FollowerStateLine::Act() {
    switch (Now()) {
        case State::On:
            return m_follower.SetFollowing(false);
        case State::Paused:
            return m_follower.SetFollowing(true);
        case State::NotRunning:
            return m_launcher.Start();
    }
}

}  // namespace orvane
