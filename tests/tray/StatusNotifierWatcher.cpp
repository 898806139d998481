#include "StatusNotifierWatcher.h"

#include <QDBusMessage>

namespace orvane::test {

bool StatusNotifierWatcher::Serve(QDBusConnection bus) {
    return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                  QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // an item names its bus name, or only its path (then the caller is the name)
    m_items << service;
    emit StatusNotifierItemRegistered(service);
}

}  // namespace orvane::test
