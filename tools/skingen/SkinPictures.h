// The skin's pictures under Resource/: backgrounds, panels, buttons, arrows,
// progress bar and the language buttons.
#pragma once

#include <QString>

namespace skin {

// Writes every picture under `resourceFolder`; false if any could not be written.
bool WriteSkinPictures(const QString& resourceFolder);

}  // namespace skin
