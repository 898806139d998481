// What every skinned window needs to know about the running program: where the
// program folder is, which string reader gives the captions, whether debug mode is
// on and which mouse the device folder belongs to. Start-up fills it once; tests
// fill it with their own folder and a fake reader.
#pragma once

#include <QString>
#include <cstdint>

class XmlRW;

struct SkinContext {
    QString programFolder;  // the installed folder: Resource/
    QString dataFolder;     // the user's data folder: Database/, Setup.ini
    XmlRW* strings = nullptr;  // not owned; null while the store library is not bound
    bool debugMode = false;
    QString language = QStringLiteral("English");
    uint16_t vendorId = 0;
    uint16_t productId = 0;

    // "<program folder>/Resource", the root of every skin picture name.
    QString ResourceFolder() const;
    // "<program folder>/Database/VID%04x_PID%04x" for the current identifiers.
    QString DeviceFolder() const;

    static SkinContext& Current();
};
