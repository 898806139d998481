// The texts of the rules dialog's list rows, measured as the list draws them
// (tabs expanded): columns, shortened patterns, wrapped messages.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace orvane {

// Where `text` ends as the list draws it; trailing tabs count.
int StopAfter(const QString& text, const QFontMetrics& metrics);

// `text` shortened in the middle (ids differ at either end) so that a tab after
// it and then a text `after` wide still end within `room`.
QString ElidedBeforeColumn(const QString& text, int room, int after, const QFontMetrics& metrics);

// `text` broken at its blanks into lines no wider than `room`, as many as
// `most`; the last one is shortened when more would follow.
QStringList WrappedToRows(const QString& text, int room, int most, const QFont& font);

// Each text followed by as many tabs as bring the next column to the same stop
// for all of them.
QStringList PaddedToOneColumn(const QStringList& texts, const QFontMetrics& metrics);

}  // namespace orvane
