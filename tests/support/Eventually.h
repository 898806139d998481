// Waiting in Qt tests whose other side is a process, a bus peer or a file.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace orvane::test {

// Waits up to `timeoutMs` for `done`, serving the test's own bus connections,
// timers and file watches meanwhile.
inline bool Eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace orvane::test
