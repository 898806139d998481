// Starts the follower (orvanectl follow of the program folder) for a session
// in which none runs, apart from the tray: it outlives a tray that quits and
// ends with the session's display. When it ends without having been seen on
// the bus, its last line on standard error says why (FollowerEnd); so it does
// when it ends soon after, for what the desktop lacks: the follower takes its
// name before it looks for a way to see the focus.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

#include "FollowerEnd.h"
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
    // The follower is on the bus: from now on only its end for what the
    // desktop lacks is told.
    void Arrived();

signals:
    // The follower could not be started or ended: why.
    void Failed(const orvane::FollowerEnd& end);

private:
    void Ended();
    void Forget();

    std::filesystem::path m_program;
    std::unique_ptr<QTemporaryFile> m_errors;  // the started follower's standard error
    OwnedDescriptor m_process;                 // a pidfd of the started follower while unseen
    std::unique_ptr<QSocketNotifier> m_ending;
    bool m_arrived = false;
};

}  // namespace orvane
