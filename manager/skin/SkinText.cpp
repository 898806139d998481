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
// font engine, so the search starts where the skin's first family puts the
// answer (its cell is about 1.36 times its size) and walks from there: two
// sizes are tried when the guess is right, a few more for another family.
int FittingPixelSize(QFont font, int pixelHeight) {
    constexpr double kUsualCellPerSize = 1.36;
    const auto fits = [&font, pixelHeight](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).height() <= pixelHeight;
    };
    int size = std::clamp(int(pixelHeight / kUsualCellPerSize + 0.5), 2, pixelHeight);
    if (fits(size)) {
        while (size < pixelHeight && fits(size + 1)) ++size;
    } else {
        while (size > 2 && !fits(size - 1)) --size;
        if (size > 2) --size;
    }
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

QStringList SkinFontFamilies(const QString& language) {
    QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Noto Sans Arabic")};
    return families + CjkFamiliesFor(language);
}

QFont SkinFont(int pixelHeight) {
    QFont font;
    font.setFamilies(SkinFontFamilies(SkinContext::Current().language));
    font.setStyleStrategy(QFont::PreferAntialias);
    // the height is the character cell's so that a caption fits a control of that height
    if (pixelHeight > 1) font.setPixelSize(FittingPixelSize(font, pixelHeight));
    return font;
}
