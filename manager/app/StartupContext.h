// Process-wide state that start-up sets once and every window reads.
#pragma once

#include <QString>

#include "Cravel.h"
#include "DeviceAddress.h"
#include "DumpSettings.h"
#include "HidEntryPoints.h"
#include "OrvaneRecords.h"

class QWidget;

namespace orvane {

class StartupContext {
public:
    // The mouse to manage: the build's model unless the command line names another.
    DeviceAddress Device{ORVANE_DEFAULT_VENDOR_ID, ORVANE_DEFAULT_PRODUCT_ID};
    // Raw input needs nothing of the system beyond the reader's own files here,
    // so it is always available.
    bool RawInputAvailable = true;

    QString ProgramFolder;   // the executable's folder: libraries, Resource/, String/, Help/
    QString DataFolder;      // the current directory: Database/, Setup.ini, debug.xml, dumps
    QString SettingsPath;    // DataFolder + "/Setup.ini"
    QString ResourceFolder;  // ProgramFolder + "/Resource"
    QString Language;        // of Setup.ini
    QString LanguageFolder;  // the language's string folder, relative to DataFolder

    void* TamselModule = nullptr;
    HidEntryPoints Hid;
    void* CaspelModule = nullptr;
    CreatePelmarFn CreatePelmar = nullptr;
    CreateXmlFn CreateXml = nullptr;
    XmlRW* StringReader = nullptr;  // owned; deleted by module release
    void* CravelModule = nullptr;
    InitKeyboardFn InitKeyboard = nullptr;
    UninitKeyboardFn UninitKeyboard = nullptr;

    bool DebugMode = false;
    QWidget* MainWindow = nullptr;  // while the main window runs

    DumpSettings Dumps() const { return {DebugMode, DataFolder.toStdString()}; }
    // Hands the folders, the string reader, debug mode and the mouse's identifiers
    // to the skin kit, which every skinned window reads them from.
    void ShareWithSkin() const;
    // The text of a Str_ key through the string reader; empty without one.
    QString Text(const QString& key) const;

    // The one context of the process. Tests release and reset it between cases.
    static StartupContext& Current();
    // Releases the modules and returns every item to its initial value.
    void Reset();
};

}  // namespace orvane
