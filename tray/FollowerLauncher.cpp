#include "FollowerLauncher.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>

namespace orvane {

FollowerLauncher::FollowerLauncher(std::filesystem::path programFolder, QObject* parent)
    : QObject(parent), m_program(std::move(programFolder) / "orvanectl") {}

FollowerLauncher::~FollowerLauncher() = default;

void FollowerLauncher::Start() {
    if (m_process) return;
    const QString program = QString::fromStdString(m_program.string());
    // a file of this start's own: another client may start one at the same time
    m_errors = std::make_unique<QTemporaryFile>(
        QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
            .filePath(QStringLiteral("orvane2-follower-XXXXXX.log")));
    if (!m_errors->open()) {
        const QString file = m_errors->fileTemplate();
        m_errors.reset();
        emit Failed({FocusLack::Other, QStringLiteral("cannot make %1").arg(file)});
        return;
    }
    QProcess follower;
    follower.setProgram(program);
    follower.setArguments({QStringLiteral("follow")});
    follower.setStandardOutputFile(QProcess::nullDevice());
    follower.setStandardErrorFile(m_errors->fileName());
    qint64 pid = 0;
    if (!follower.startDetached(&pid)) {
        m_errors.reset();
        emit Failed({FocusLack::Other, QStringLiteral("cannot start %1").arg(program)});
        return;
    }
    // the follower is no child of the tray: its end is seen through a pidfd
    // by the system call: glibc 2.36 declares pidfd_open without C linkage for C++
    m_process.Reset(int(syscall(SYS_pidfd_open, pid_t(pid), 0)));
    if (!m_process) {
        // gone already; without pidfds (an old kernel) its end goes unseen
        if (errno == ESRCH) Ended();
        return;
    }
    m_ending = std::make_unique<QSocketNotifier>(m_process.Get(), QSocketNotifier::Read);
    connect(m_ending.get(), &QSocketNotifier::activated, this, &FollowerLauncher::Ended);
}

void FollowerLauncher::Arrived() {
    // without a pidfd its end goes unseen anyway
    if (!m_process) return Forget();
    m_arrived = true;
}

void FollowerLauncher::Forget() {
    m_ending.reset();
    m_process.Reset();
    m_errors.reset();
    m_arrived = false;
}

void FollowerLauncher::Ended() {
    QString last;
    if (m_errors && m_errors->seek(0))
        for (const QString& line : QString::fromUtf8(m_errors->readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) last = line.trimmed();
    const bool arrived = m_arrived;
    Forget();
    const FollowerEnd end = last.isEmpty()
                                ? FollowerEnd{FocusLack::Other, QStringLiteral("the follower ended")}
                                : FollowerEnd::FromLastLine(last);
    // a follower that ran ends at the session's end, or when it is told to
    if (arrived && end.lack == FocusLack::Other) return;
    emit Failed(end);
}

}  // namespace orvane
