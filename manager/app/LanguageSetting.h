// The language the settings file names.
#pragma once

#include <QString>

namespace orvane {

// "Language" of section "SystemInfo.Desc" in the INI file `settingsPath`, at most
// 255 characters; "English" when the file or key is missing. The value names a
// folder under String/, so one holding a path separator or ".." counts as missing.
QString ReadLanguage(const QString& settingsPath);

}  // namespace orvane
