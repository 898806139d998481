#pragma once

#include <QString>

// The page the H button opens: the guide on application profiles and the tray in
// the window's language where the program folder has one, else the whole guide,
// which is English.
QString HelpPage(const QString& programFolder, const QString& language);
