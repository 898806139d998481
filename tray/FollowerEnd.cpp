/*
 * Turns the last error line of an ended follower into a known lack and readable words, and maps a
 * lack to the key of its text. FromLastLine strips the line step by step and returns early with
 * the words it has when no known lack is found.
 */
#include "FollowerEnd.h"

namespace orvane {

const std::array<FocusLackText, 12> kFocusLackTexts{{
    {FocusLack::NoDisplay, u"Str_FocusLackNoDisplay"},
    {FocusLack::DisplayUnreachable, u"Str_FocusLackDisplayUnreachable"},
    {FocusLack::NoForeignToplevel, u"Str_FocusLackNoForeignToplevel"},
    {FocusLack::NoWindowManager, u"Str_FocusLackNoWindowManager"},
    {FocusLack::NoActiveWindow, u"Str_FocusLackNoActiveWindow"},
    {FocusLack::NotGamescope, u"Str_FocusLackNotGamescope"},
    {FocusLack::KWinScriptMissing, u"Str_FocusLackKWinScriptMissing"},
    {FocusLack::KWinScriptRefused, u"Str_FocusLackKWinScriptRefused"},
    // the same words as the tray's and the manager's own watch on the shell
    {FocusLack::GnomeExtensionOff, u"Str_GnomeExtensionOff"},
    {FocusLack::GnomeExtensionFailed, u"Str_FocusLackGnomeExtensionFailed"},
    {FocusLack::GnomeExtensionOutOfDate, u"Str_FocusLackGnomeExtensionOutOfDate"},
    {FocusLack::GnomeShellSilent, u"Str_FocusLackGnomeShellSilent"},
}};

FollowerEnd FollowerEnd::FromLastLine(const QString& line) {
    FollowerEnd end;
    end.words = line.trimmed();
    const QString program = QStringLiteral("orvanectl: ");
    if (end.words.startsWith(program)) end.words = end.words.mid(program.size());
    if (!end.words.startsWith(QLatin1Char('['))) return end;
    const qsizetype close = end.words.indexOf(QStringLiteral("] "));
    if (close < 0) return end;
    // In "[no-display] no desktop session" the bracket closes at 11, so the 10 characters from 1
    // on are the word and the text starts at 13.
    const FocusLack lack = FocusLackOfWord(end.words.mid(1, close - 1).toStdString());
    // a word of a newer follower is kept in the words, which still tell
    if (lack == FocusLack::Other) return end;
    end.lack = lack;
    end.words = end.words.mid(close + 2);
    return end;
}

QString FocusLackKey(FocusLack lack) {
    for (const FocusLackText& text : kFocusLackTexts)
        if (text.lack == lack) return QString::fromUtf16(text.key);
    // Other has no entry in the table and ends here, so callers must expect an empty key.
    return {};
}

}  // namespace orvane
