/*
 * Reads one key of the settings INI file and falls back to English when the value is missing or
 * could lead out of the string folder.
 */
#include "LanguageSetting.h"

#include <SimpleIni.h>

namespace orvane {

namespace {

constexpr int kValueCapacity = 255;  // the value buffer holds 256 characters with its terminator

}  // namespace

QString ReadLanguage(const QString& settingsPath) {
    const QString fallback = QStringLiteral("English");
    CSimpleIniA ini;
    ini.SetUnicode(true);
    if (ini.LoadFile(settingsPath.toLocal8Bit().constData()) < 0) return fallback;
    const char* value = ini.GetValue("SystemInfo.Desc", "Language", nullptr);
    if (!value) return fallback;
    const QString language = QString::fromUtf8(value).left(kValueCapacity);
    // Checks the shortened text, which is exactly what the caller receives.
    if (language.contains(u'/') || language.contains(u'\\') || language.contains(QStringLiteral(".."))) return fallback;
    return language;
}

}  // namespace orvane
