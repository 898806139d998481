// The tray's icon, drawn at run time: the mouse with the active profile's
// number, or greyed without a mouse.
#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace orvane {

// The sizes in device pixels the icon is drawn at: the panels' sizes from 16 to
// 64 at scale 1 and at scale 2. A panel takes the one it needs as it is, so no
// picture is ever scaled.
inline constexpr std::array<int, 12> kTrayIconSizes = {16, 20, 22, 24, 32, 40, 44, 48, 64, 80, 96, 128};

// One picture `pixels` wide and high. `profile` from 1 shows its number; 0
// (not known) shows the mouse without one.
QImage DrawTrayPicture(int pixels, int profile, bool mouseConnected);

// The icon with a picture of every size above.
QIcon DrawTrayIcon(int profile, bool mouseConnected);

}  // namespace orvane
