/*
 * Fits texts into list rows by measuring them with their tabs expanded. StopAfter is the shared
 * measure: one function shortens a text until it fits before a column, another adds tabs until the
 * columns line up. Wrapping works apart from it, through Qt's text layout.
 */
#include "RuleListText.h"

#include <QTextLayout>
#include <algorithm>

namespace orvane {

int StopAfter(const QString& text, const QFontMetrics& metrics) {
    // a mark after the text makes trailing tabs count; its own width is taken off
    const auto width = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 10), Qt::TextExpandTabs, t).width();
    };
    return width(text + QLatin1Char('x')) - width(QStringLiteral("x"));
}

QString ElidedBeforeColumn(const QString& text, int room, int after, const QFontMetrics& metrics) {
    QString elided = text;
    // With a room of 200 and 60 needed after, the first cut is to 140. If the tab then ends at
    // 160, 160 + 60 is too much and the next cut is one average character narrower. A text that
    // already fits is returned whole, as is one for which after leaves no room.
    for (int width = room - after; width > 0 && StopAfter(elided + QLatin1Char('\t'), metrics) + after > room;
         width -= metrics.averageCharWidth())
        elided = metrics.elidedText(text, Qt::ElideMiddle, width);
    return elided;
}

QStringList WrappedToRows(const QString& text, int room, int most, const QFont& font) {
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList rows;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        // The last row allowed takes all the remaining text, which is elided only if it is too
        // wide. A most below 1 never matches and so sets no limit.
        if (rows.size() + 1 == most) {
            rows << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, room);
            break;
        }
        rows << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return rows;
}

QStringList PaddedToOneColumn(const QStringList& texts, const QFontMetrics& metrics) {
    const auto stopAfter = [&](const QString& text) { return StopAfter(text, metrics); };
    int column = 0;
    for (const QString& text : texts) column = std::max(column, stopAfter(text + QLatin1Char('\t')));
    QStringList padded;
    for (QString text : texts) {
        // At least one tab is added, even to the widest text. With stops 80 apart, texts 30 and
        // 100 wide reach 80 and 160 with one tab; the column is 160, so the first gets a second
        // tab.
        do text += QLatin1Char('\t');
        while (stopAfter(text) < column);
        padded << text;
    }
    return padded;
}

}  // namespace orvane
