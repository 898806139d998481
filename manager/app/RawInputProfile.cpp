#include "RawInputProfile.h"

#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(rawInputTrace, "orvane.rawinput", QtInfoMsg)

constexpr uint8_t kNotificationReport = 7;
constexpr uint8_t kProfileChosen = 2;

}  // namespace

std::optional<int> ProfileAnnounced(const QByteArray& report, const QString& deviceName, DeviceAddress device) {
    if (report.isEmpty() || uint8_t(report[0]) != kNotificationReport || deviceName.isEmpty()) return std::nullopt;
    uint8_t b[8] = {};
    for (int i = 0; i < 8 && i < report.size(); ++i) b[i] = uint8_t(report[i]);
    qCDebug(rawInputTrace, "H: %d, %d,   %02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x", int(report.size()), 1, b[0], b[1],
            b[2], b[3], b[4], b[5], b[6], b[7]);
    const QString ids = QString::asprintf("VID_%04X&PID_%04X", device.vendor, device.product);
    if (!deviceName.toUpper().contains(ids) || report.size() < 3 || b[1] != kProfileChosen) return std::nullopt;
    return b[2];
}

}  // namespace orvane
