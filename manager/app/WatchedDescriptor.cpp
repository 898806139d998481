/*
 * Ties a descriptor to a read notifier for as long as the object lives.
 */
#include "WatchedDescriptor.h"

#include <unistd.h>

#include <QSocketNotifier>

namespace orvane {

WatchedDescriptor::WatchedDescriptor(int fd, QObject* owner, const std::function<void()>& onReadable)
    : m_fd(fd), m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, owner)) {
    QObject::connect(m_notifier, &QSocketNotifier::activated, owner, onReadable);
}

WatchedDescriptor::~WatchedDescriptor() {
    // Disabled before the close, since the notifier lives on until the event loop deletes it and
    // must not watch a closed or reused number.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    close(m_fd);
}

}  // namespace orvane
