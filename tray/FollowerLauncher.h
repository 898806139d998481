// Starts the follower (orvanectl follow of the program folder) for a session
// in which none runs, apart from the tray: it outlives a tray that quits and
// ends with the session's display. When it ends without having been seen on
// the bus, its last line on standard error says why.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

#include "OwnedDescriptor.h"

class QSocketNotifier;
class QTemporaryFile;

namespace orvane {

class FollowerLauncher : public QObject {
    Q_OBJECT
public:
    explicit FollowerLauncher(std::filesystem::path programFolder, QObject* parent = nullptr);
    ~FollowerLauncher() override;

    // Starts one, unless the one started last still runs unseen.
    void Start();
    // The follower is on the bus: what becomes of it is no longer the launcher's.
    void Arrived();

signals:
    // The follower could not be started or ended: why, in its words.
    void Failed(const QString& reason);

private:
    void Ended();

    std::filesystem::path m_program;
    std::unique_ptr<QTemporaryFile> m_errors;  // the started follower's standard error
    OwnedDescriptor m_process;                 // a pidfd of the started follower while unseen
    std::unique_ptr<QSocketNotifier> m_ending;
};

}  // namespace orvane
