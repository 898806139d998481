#include "SkinText.h"

#include <QFontMetrics>
#include <QStringList>

#include "OrvaneRecords.h"
#include "SkinContext.h"

namespace {

constexpr int kCaptionCapacity = 256;

QStringList CjkFamiliesFor(const QString& language) {
    QStringList cjk = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK KR")};
    QString first;
    if (language == QLatin1String("Taiwan")) first = cjk[1];
    if (language == QLatin1String("Japan")) first = cjk[2];
    if (language == QLatin1String("Korean")) first = cjk[3];
    if (!first.isEmpty()) {
        cjk.removeAll(first);
        cjk.prepend(first);
    }
    return cjk;
}

}  // namespace

QString SkinText(const QString& key) {
    XmlRW* strings = SkinContext::Current().strings;
    if (strings == nullptr || key.isEmpty()) return {};
    char16_t text[kCaptionCapacity] = {};
    if (!strings->GetResourceString(reinterpret_cast<const char16_t*>(key.utf16()), text, kCaptionCapacity))
        return {};
    text[kCaptionCapacity - 1] = 0;
    return QString::fromUtf16(text);
}

QFont SkinFont(int pixelHeight) {
    QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Noto Sans Arabic")};
    families += CjkFamiliesFor(SkinContext::Current().language);
    QFont font;
    font.setFamilies(families);
    font.setStyleStrategy(QFont::PreferAntialias);
    // the height is the character cell's, ascent plus descent, so a caption fits
    // a control of that height
    for (int size = pixelHeight; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= pixelHeight) break;
    }
    return font;
}
