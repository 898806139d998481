// Localized captions and the skin font.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The text of a Str_ key through the context's string reader, read into a buffer
// of 256 characters; empty when no reader is bound or the key has no text.
QString SkinText(const QString& key);

// The skin font whose character cell (ascent plus descent) is at most the given
// pixel height. Its family list covers every script the
// 26 languages need; the CJK family that suits the configured language comes first
// among the CJK ones so shared Han characters take that language's glyph forms.
QFont SkinFont(int pixelHeight = 15);
// The skin font's families for a language ("Japan", ...; empty for none).
QStringList SkinFontFamilies(const QString& language);
