/*
 * Turns the chooser's raw result into a path by joining it to the device folder, refusing unusable
 * names first; whether the file exists is left to the caller.
 */
#include "DeviceFolderFile.h"

#include "SkinContext.h"
#include "WideText.h"

namespace orvane {

QString ChosenName(const char16_t* field, int capacity) {
    return QString::fromStdU16String(WideFromField(field, size_t(capacity)));
}

std::optional<QString> DeviceFolderFile(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')))
        return std::nullopt;
    return SkinContext::Current().DeviceFolder() + QLatin1Char('/') + name;
}

}  // namespace orvane
