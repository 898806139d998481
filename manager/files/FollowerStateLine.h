// The one line of the application profiles about the follower of this session,
// with the action beside it: on (Pause), paused (Resume), not running (Start,
// which starts the program folder's).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <filesystem>

#include "FollowerClient.h"
#include "FollowerLauncher.h"

namespace orvane {

class FollowerStateLine : public QObject {
    Q_OBJECT
public:
    enum class State { On, Paused, NotRunning };

    FollowerStateLine(QDBusConnection bus, std::filesystem::path programFolder, QObject* parent = nullptr);

    State Now() const;
    // The string keys of the line and of its action.
    QString TextKey() const;
    QString ActionKey() const;
    // Pauses, resumes or starts the follower, as the action says.
    void Act();

signals:
    void Changed();
    // The follower started could not run: why, in its words.
    void CannotStart(const QString& reason);

private:
    FollowerClient m_follower;
    FollowerLauncher m_launcher;
};

}  // namespace orvane
