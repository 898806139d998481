// Where a name chosen in the file chooser lives: always inside the current
// mouse's device folder.
#pragma once

#include <QString>
#include <optional>

namespace orvane {

// The chooser's result field (`capacity` characters, terminated within it or
// filling it) as text.
QString ChosenName(const char16_t* field, int capacity);

// The path of `name` inside the device folder; none when `name` is not a plain
// file name (empty, "." or "..", or holding a "/"), so that a typed name never
// reaches a file elsewhere.
std::optional<QString> DeviceFolderFile(const QString& name);

}  // namespace orvane
