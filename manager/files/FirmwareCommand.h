// The Update Firmware command of the advanced settings.
#pragma once

class QWidget;

namespace orvane {

class Sleeper;

// Checks that the mouse is attached (running normally or its loader), lets the
// user choose a firmware file of the device folder, downloads it with the
// progress dialog and reports the outcome in a message box. After a finished
// download the configuration being edited is the factory configuration. `owner`
// is the advanced settings dialog, the parent of every box shown. The download
// waits the protocol's pauses for real.
void UpdateFirmware(QWidget* owner);
// The same, with the download's pauses taken through `sleeper`.
void UpdateFirmware(QWidget* owner, Sleeper& sleeper);

}  // namespace orvane
