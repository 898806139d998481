// The Personal Logo and Edit Logo commands of the advanced settings. `owner` is
// the advanced settings dialog, the parent of every box shown.
#pragma once

class QWidget;

namespace orvane {

class Sleeper;

// Lets the user choose the profile (or all) and a logo picture of the device
// folder, writes the picture into the mouse's logo pages and reports whether it
// got there. The page writes wait the protocol's pauses for real.
void DownloadPersonalLogo(QWidget* owner);
// The same, with the page writes' pauses taken through `sleeper`.
void DownloadPersonalLogo(QWidget* owner, Sleeper& sleeper);

// Lets the user edit, create (from the model's __default.bmp) or delete a logo
// picture of the device folder. Pictures open in the user's picture editor:
// $ORVANE_PAINT when set, otherwise the desktop's handler for the file.
void EditLogos(QWidget* owner);

}  // namespace orvane
