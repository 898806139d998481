#include "FollowerLauncher.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>

namespace orvane {

FollowerLauncher::FollowerLauncher(std::filesystem::path programFolder, QObject* parent)
    : QObject(parent),
      m_program(std::move(programFolder) / "orvanectl"),
      m_errors(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                   .filePath(QStringLiteral("orvane2-tray-follower.log"))) {}

FollowerLauncher::~FollowerLauncher() = default;

void FollowerLauncher::Start() {
    if (m_process) return;
    const QString program = QString::fromStdString(m_program.string());
    QProcess follower;
    follower.setProgram(program);
    follower.setArguments({QStringLiteral("follow")});
    follower.setStandardOutputFile(QProcess::nullDevice());
    follower.setStandardErrorFile(m_errors);
    qint64 pid = 0;
    if (!follower.startDetached(&pid)) {
        emit Failed(QStringLiteral("cannot start %1").arg(program));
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
    m_ending.reset();
    m_process.Reset();
}

void FollowerLauncher::Ended() {
    Arrived();
    QFile errors(m_errors);
    QString last;
    if (errors.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(errors.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) last = line.trimmed();
    const QString prefix = QStringLiteral("orvanectl: ");
    if (last.startsWith(prefix)) last = last.mid(prefix.size());
    emit Failed(last.isEmpty() ? QStringLiteral("the follower ended") : last);
}

}  // namespace orvane
