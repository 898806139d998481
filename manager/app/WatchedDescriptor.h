// An open descriptor (a socket, a hidraw node) that the event loop watches for
// input. It owns the descriptor. Letting it go is safe from inside its own
// signal: the notifier goes to the event loop to be deleted, disabled first.
#pragma once

#include <functional>

class QObject;
class QSocketNotifier;

namespace orvane {

class WatchedDescriptor {
public:
    // Calls `onReadable` on `owner`'s thread whenever `fd` has input. The
    // notifier is `owner`'s child, so none outlives it.
    WatchedDescriptor(int fd, QObject* owner, const std::function<void()>& onReadable);
    // Closes the descriptor and stops watching it.
    ~WatchedDescriptor();

    WatchedDescriptor(const WatchedDescriptor&) = delete;
    WatchedDescriptor& operator=(const WatchedDescriptor&) = delete;

    int Fd() const { return m_fd; }

private:
    int m_fd;
    QSocketNotifier* m_notifier;
};

}  // namespace orvane
