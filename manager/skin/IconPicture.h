// The program's icon picture, read with its transparency. Qt's own image reader
// would load every image format plugin on the machine to find one for a PNG.
#pragma once

#include <QImage>
#include <QString>

// The PNG at `path` as ARGB32; a null image when it is missing, damaged or
// larger than an icon has reason to be.
QImage LoadIconPicture(const QString& path);
