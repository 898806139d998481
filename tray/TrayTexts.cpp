/*
 * Gathers the tray's texts by key into one TrayTexts, and puts values into single texts. The menu
 * and the tooltip pass a text through FillIn when it has room for a profile number, a rule or a
 * reason.
 */
#include "TrayTexts.h"

#include <QRegularExpression>

#include "FollowerEnd.h"
#include "StringTexts.h"

namespace orvane {

namespace {

QString Text(const StringTexts& strings, std::u16string_view key) {
    const std::u16string text = strings.Text(key);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace

TrayTexts TrayTexts::Read(const StringTexts& strings) {
    // The texts go in by position, so the keys must keep the order of the fields in TrayTexts: a
    // swapped pair still compiles and shows the wrong text. The last {} is the map of lacks,
    // filled below.
    TrayTexts texts{Text(strings, u"Str_TrayProfile"),
                    Text(strings, u"Str_TrayChosenProfile"),
                    Text(strings, u"Str_TrayKept"),
                    Text(strings, u"Str_TrayRule"),
                    Text(strings, u"Str_TrayOtherwise"),
                    Text(strings, u"Str_TrayNoMouse"),
                    Text(strings, u"Str_TrayPaused"),
                    Text(strings, u"Str_TrayFollowing"),
                    Text(strings, u"Str_TrayRules"),
                    Text(strings, u"Str_TrayOpen"),
                    Text(strings, u"Str_TrayQuit"),
                    Text(strings, u"Str_TrayCannotFollow"),
                    Text(strings, u"Str_GnomeExtensionOff"),
                    Text(strings, u"Str_GnomeExtensionNextLogin"),
                    Text(strings, u"Str_TrayEnableExtension"),
                    Text(strings, u"Str_TrayNotify"),
                    Text(strings, u"Str_TrayLibraryNeedsFollower"),
                    {}};
    for (const FocusLackText& lack : kFocusLackTexts) texts.lacks[lack.lack] = Text(strings, lack.key);
    return texts;
}

// "Profile %d" with "2" gives "Profile 2"; a text without a conversion, such as an empty one,
// comes back unchanged.
QString FillIn(const QString& text, const QString& value) {
    static const QRegularExpression conversion(QStringLiteral("%[ds]"));
    QString filled = text;
    const QRegularExpressionMatch match = conversion.match(filled);
    // a value is never read as a further conversion: only the first one is replaced
    if (match.hasMatch()) filled.replace(match.capturedStart(), match.capturedLength(), value);
    return filled;
}

}  // namespace orvane
