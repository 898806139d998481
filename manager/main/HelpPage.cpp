#include "HelpPage.h"

#include <QFileInfo>

QString HelpPage(const QString& programFolder, const QString& language) {
    const QString help = programFolder + QStringLiteral("/Help/");
    if (language == QLatin1String("English")) return help + QStringLiteral("help.xml");
    // the language comes from Setup.ini already stripped of separators and ".."
    const QString translated = help + language + QStringLiteral("/applications.xml");
    return QFileInfo::exists(translated) ? translated : help + QStringLiteral("help.xml");
}
