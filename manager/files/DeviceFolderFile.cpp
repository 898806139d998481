#include "DeviceFolderFile.h"

#include <algorithm>

#include "SkinContext.h"

namespace orvane {

QString ChosenName(const char16_t* field, int capacity) {
    return QString::fromUtf16(field, qsizetype(std::find(field, field + capacity, u'\0') - field));
}

std::optional<QString> DeviceFolderFile(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')))
        return std::nullopt;
    return SkinContext::Current().DeviceFolder() + QLatin1Char('/') + name;
}

}  // namespace orvane
