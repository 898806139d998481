#include "SkinText.h"

#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>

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

// The largest pixel size, at most `pixelHeight`, whose character cell (ascent
// plus descent) fits `pixelHeight`, so a caption fits a control of that height.
// It depends only on the installed faces, the families and the height, so every
// dialog after the first takes it from the table instead of trying sizes again.
int FittingPixelSize(QFont font, int pixelHeight) {
    static QHash<QString, int> fitted;
    const QString key =
        font.families().join(QLatin1Char(',')) + QLatin1Char('/') + QString::number(pixelHeight);
    if (auto it = fitted.constFind(key); it != fitted.constEnd()) return *it;
    int size = pixelHeight;
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= pixelHeight) break;
    }
    size = std::max(size, 2);
    fitted.insert(key, size);
    return size;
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
    if (pixelHeight > 1) font.setPixelSize(FittingPixelSize(font, pixelHeight));
    return font;
}
