/*
 * Narrows raw input down to notification reports from a named device, traces their first bytes,
 * and leaves recognising the device and its profile index to AnnouncedProfile.
 */
#include "RawInputProfile.h"

#include <QLoggingCategory>

#include "ProfileAnnouncement.h"

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(rawInputTrace, "orvane.rawinput", QtInfoMsg)

}  // namespace

std::optional<int> ProfileAnnounced(const QByteArray& report, const QString& deviceName,
                                    DeviceAddress device) {
    if (report.isEmpty() || uint8_t(report[0]) != kNotificationReport || deviceName.isEmpty())
        return std::nullopt;
    // Zero-filled so that a short report can be traced: one of 3 bytes prints 00 for b[3] to b[7].
    // AnnouncedProfile still gets the report with its real length.
    uint8_t b[8] = {};
    for (int i = 0; i < 8 && i < report.size(); ++i) b[i] = uint8_t(report[i]);
    qCDebug(rawInputTrace, "H: %d, %d,   %02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x", int(report.size()), 1,
            b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    return AnnouncedProfile(reinterpret_cast<const uint8_t*>(report.constData()), size_t(report.size()),
                            deviceName.toStdString(), device);
}

}  // namespace orvane
