#include "SkinText.h"

#include <QFontMetrics>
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

// The largest pixel size up to `pixelHeight` whose character cell (ascent plus
// descent) fits in `pixelHeight`, and 2 when none does. Each size tried loads a
// font engine, so the search starts next to the answer: cells grow in step
// with the size, and the cell at full size tells the ratio.
int FittingPixelSize(QFont font, int pixelHeight) {
    const auto cellAt = [&font](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).height();
    };
    const int fullCell = cellAt(pixelHeight);
    if (fullCell <= pixelHeight || pixelHeight <= 2) return pixelHeight;
    int size = std::clamp(pixelHeight * pixelHeight / fullCell, 2, pixelHeight - 1);
    while (size > 2 && cellAt(size) > pixelHeight) --size;
    while (size + 1 < pixelHeight && cellAt(size + 1) <= pixelHeight) ++size;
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
    // the height is the character cell's so that a caption fits a control of that height
    if (pixelHeight > 1) font.setPixelSize(FittingPixelSize(font, pixelHeight));
    return font;
}
