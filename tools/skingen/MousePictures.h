// The sample models' device pictures: the mouse seen from above, alone
// (Main.png) and with one button lit (ButtonNN.png).
#pragma once

#include <QString>

namespace skin {

// Writes BMP/Main.png and BMP/Button01.png ... under `deviceFolder` for a mouse
// with `buttons` buttons (7 or 10); false if any could not be written.
bool WriteMousePictures(const QString& deviceFolder, int buttons);

}  // namespace skin
