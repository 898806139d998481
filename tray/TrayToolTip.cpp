/*
 * Builds the tooltip line by line: the mouse and its profile, a paused follower, GNOME Shell's
 * extension, then a follower that could not start. A line is added only where its condition holds,
 * so the result can be empty, as with a connected mouse whose profile is not known and nothing
 * else to tell.
 */
#include "TrayToolTip.h"

#include <QStringList>

#include "PrintableText.h"

namespace orvane {

namespace {

// the follower's bound on an id; a tooltip has no room for more anyway
constexpr qsizetype kLongestShown = 255;

QString Shown(const QString& outside) {
    // The cut comes before the escaping, so it bounds what came in: the escaped text may be longer
    // than 255 characters.
    QString shown = QString::fromStdString(Printable(outside.left(kLongestShown).toStdString()));
    // tray hosts take a tooltip that looks like markup for rich text: an id never becomes markup
    shown.replace(QLatin1Char('<'), QChar(0x2039)).replace(QLatin1Char('>'), QChar(0x203a));
    return shown;
}

}  // namespace

QString TrayToolTip(const TrayState& state, const TrayTexts& texts) {
    QStringList lines;
    if (!state.mouseConnected) {
        lines << texts.noMouse;
    } else if (state.activeProfile > 0) {
        const QString number = QString::number(state.activeProfile);
        if (state.application.isEmpty()) {
            lines << FillIn(texts.profile, number);
        } else {
            const bool kept = state.rule == kKeepRule;
            // Both special values belong to the Otherwise line and share its wording; the last
            // part tells them apart, by keptProfile or chosenProfile.
            const QString why = state.rule == kOtherwiseRule || kept ? texts.otherwise
                                                                     : FillIn(texts.rule, Shown(state.rule));
            QStringList parts{Shown(state.application)};
            if (!state.rule.isEmpty()) parts << why;
            parts << FillIn(kept ? texts.keptProfile : texts.chosenProfile, number);
            lines << parts.join(QStringLiteral(" — "));
        }
    }
    if (state.followerRunning && !state.following) lines << texts.paused;
    if (state.extension == TrayExtension::Off) lines << texts.extensionOff;
    if (state.extension == TrayExtension::NextLogin) lines << texts.extensionNextLogin;
    // the extension's own line says it already
    const bool toldOfExtension =
        state.followerLack == FocusLack::GnomeExtensionOff && state.extension != TrayExtension::Nothing;
    if (!state.followerRunning && !state.followerProblem.isEmpty() && !toldOfExtension) {
        const auto named = texts.lacks.find(state.followerLack);
        // An entry can be there with an empty text, when its key is missing from the string files;
        // the follower's own words serve then too.
        const bool inOurWords = named != texts.lacks.end() && !named->second.isEmpty();
        lines << FillIn(texts.cannotFollow, inOurWords ? named->second : Shown(state.followerProblem));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace orvane
