/*
 * Checks the skin font in three ways: whether its families cover the listed languages, whether a
 * requested height gives the largest size that fits, and on which side a caption starts. Coverage
 * is asked of the font files character by character, the size is checked against QFontMetrics, and
 * the caption side is read from the pixels of a grabbed button.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRawFont>

#include "CButtonST.h"
#include "SkinText.h"
#include "SkinTestSupport.h"

namespace {

// Letters each language needs beyond plain Latin, as its own texts use them.
const char* const kScripts[] = {
    "العربية الإعدادات",          // Arabic
    "Configurações ção ã õ ê",     // Brazilian and European Portuguese
    "简体中文 设置 鼠标",          // Simplified Chinese
    "Čeština ř ů ě š ž ý",         // Czech
    "Nederlands ë ï",              // Dutch
    "Eesti õ ä ö ü š ž",           // Estonian
    "Français é è ç œ à",          // French
    "Deutsch ä ö ü ß",             // German
    "Ελληνικά ά έ ή ί ό ύ ώ",      // Greek
    "Magyar ő ű á é",              // Hungarian
    "Italiano à è ì ò ù",          // Italian
    "日本語 設定 マウス ボタン",   // Japanese
    "Қазақ тілі ә ғ қ ң ө ұ ү һ і",  // Kazakh
    "한국어 설정 마우스",          // Korean
    "Latviešu ā ē ī ķ ļ ņ ū",      // Latvian
    "Lietuvių ą č ę ė į š ų ū ž",  // Lithuanian
    "Polski ą ć ę ł ń ó ś ź ż",    // Polish
    "Română ă â î ș ț",            // Romanian
    "Русский ё й ъ ы э",           // Russian
    "Српски ђ ј љ њ ћ џ",          // Serbian
    "Español ñ ¿ ¡ á",             // Spanish
    "繁體中文 設定 滑鼠",          // Traditional Chinese
    "Türkçe ğ ı İ ş ç",            // Turkish
    "Українська ї є ґ і",          // Ukrainian
};

// Holds the application for its side effect: Qt's font classes need one to exist before they are
// used.
class SkinFontTest : public testing::Test {
protected:
    QApplication& app = TestApp();
};

TEST_F(SkinFontTest, SkinFontCoversEveryLanguage) {
    const QStringList families = SkinFont().families();
    for (const char* sample : kScripts) {
        // Walks UTF-16 units, which is enough because every sample character fits in a single
        // unit.
        for (QChar c : QString::fromUtf8(sample)) {
            if (c.isSpace()) continue;
            bool drawn = false;
            // One family that has the character is enough. QRawFont looks at a single font,
            // without the fallback to others that drawing with QFont would add.
            for (const QString& family : families) {
                QFont font(family);
                font.setPixelSize(15);
                if (QRawFont::fromFont(font).supportsCharacter(c)) {
                    drawn = true;
                    break;
                }
            }
            EXPECT_TRUE(drawn) << "no skin font draws U+" << std::hex << int(c.unicode()) << " of " << sample;
        }
    }
}

TEST_F(SkinFontTest, CharacterCellIsTheLargestThatFitsTheHeight) {
    for (int height : {6, 9, 12, 15, 18, 24, 33}) {
        QFont font = SkinFont(height);
        const int size = font.pixelSize();
        EXPECT_LE(QFontMetrics(font).height(), height) << "height " << height;
        // Fitting alone would also pass for a font far too small, so the next size up must
        // overflow. A size equal to the height skips this, as one more would exceed the height
        // itself.
        if (size < height) {
            font.setPixelSize(size + 1);
            EXPECT_GT(QFontMetrics(font).height(), height) << "size " << size + 1 << " fits height " << height;
        }
    }
}

// Columns of a picture that hold anything but the background colour.
std::pair<int, int> InkColumns(const QImage& shot, QRgb background) {
    // Starts as an empty range, so a blank picture 300 wide gives {300, -1}. The test below
    // refuses that through its check on the last column.
    int first = shot.width(), last = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(SkinFontTest, RightToLeftCaptionStartsAtTheRightOfItsControl) {
    CButtonST label(nullptr);
    label.setFont(SkinFont());
    label.resize(300, 15);
    // A border would count as ink in the outermost columns and hide where the text starts.
    label.DrawBorder(false);
    label.SetColor(CButtonST::kBkOut, 0);
    // Left alignment is kept for both captions, so the text's own direction is the only thing that
    // can move Arabic to the right.
    label.SetTextAlign(CButtonST::kTextLeft);

    label.setText(QString::fromUtf8("العربية"));
    const QImage rtl = label.grab().toImage();
    // The corner pixel stands for the background, which holds as long as no text or border reaches
    // it.
    const auto [rtlFirst, rtlLast] = InkColumns(rtl, rtl.pixel(0, 0));
    EXPECT_GT(rtlFirst, 150) << "Arabic starts at the right edge";
    EXPECT_GE(rtlLast, 290);

    label.setText("English");
    const QImage ltr = label.grab().toImage();
    EXPECT_LT(InkColumns(ltr, ltr.pixel(0, 0)).first, 10);
}

}  // namespace
