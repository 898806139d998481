// What the main window takes from one raw input report.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "DeviceAddress.h"

namespace orvane {

// For report 7 writes the trace line "H: size, count,   b0,...,b7" to the debug
// output (category orvane.rawinput). Returns the profile index that the managed
// mouse announces (report 7, byte 1 = 2, byte 2 = the index); none for other
// reports, other devices or an empty device name. The device is recognised by
// "VID_VVVV&PID_PPPP" in its upper-case name.
std::optional<int> ProfileAnnounced(const QByteArray& report, const QString& deviceName, DeviceAddress device);

}  // namespace orvane
