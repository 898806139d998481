// The one line of the application profiles about the follower of this session,
// with the action beside it: on (Pause), paused (Resume), not running (Start,
// which starts the program folder's; once one it started ended for want of a
// way to see the focus, what the desktop lacks); under GNOME Shell without its
// extension, that the extension is off (Enable, after which a follower is
// started), or that it runs from the next login on (no action).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <filesystem>

#include "FollowerClient.h"
#include "FollowerLauncher.h"
#include "GnomeExtension.h"

namespace orvane {

class FollowerStateLine : public QObject {
    Q_OBJECT
public:
    enum class State { On, Paused, NotRunning, ExtensionOff, ExtensionNextLogin };

    FollowerStateLine(QDBusConnection bus, std::filesystem::path programFolder, QObject* parent = nullptr);

    State Now() const;
    // The string keys of the line and of its action (empty: none).
    QString TextKey() const;
    QString ActionKey() const;
    // While the line says the follower cannot follow ("... %s"): the key of
    // what the desktop lacks, for its %s, and the follower's own words on it
    // (English). Empty otherwise.
    QString LackKey() const;
    QString LackDetail() const;
    // Pauses, resumes or starts the follower, as the action says.
    void Act();

signals:
    void Changed();
    // The follower started could not run: why, in its words.
    void CannotStart(const QString& reason);
    // GNOME Shell did not enable its extension: why.
    void CannotEnable(const QString& reason);

private:
    FollowerClient m_follower;
    FollowerLauncher m_launcher;
    GnomeExtension m_extension;
    bool m_startWhenEnabled = false;
    FollowerEnd m_lastEnd;  // of the follower started last, until one runs
};

}  // namespace orvane
