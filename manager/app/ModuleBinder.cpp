/*
 * Prepares the folders, then loads three libraries in turn and resolves their entry points by name
 * into the shared StartupContext. Later steps rely on earlier ones: the folders and the language
 * give the string file's path, and the store library must be bound before it can create the string
 * reader. A failure shows one message and returns at once with the partial state left in the
 * context. ReleaseModules can take down such a state too, because it tests what it unloads or
 * calls.
 */
#include "ModuleBinder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>

#include "DataFolder.h"
#include "LanguageSetting.h"
#include "StartupContext.h"

namespace orvane {

namespace {

// Loads a library of the program folder. On failure shows the path tried with the
// system's error code, and the loader's own explanation on a second line.
void* LoadModule(const QString& programFolder, const char* fileName, const StartupMessage& show) {
    const QString path = programFolder + QLatin1Char('/') + QLatin1String(fileName);
    const QByteArray nativePath = QFile::encodeName(path);
    // RTLD_NOW makes an undefined function fail here, where it can be reported, rather than at its
    // first call; RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded
    // later.
    void* module = dlopen(nativePath.constData(), RTLD_NOW | RTLD_LOCAL);
    if (module) return module;
    // Copied at once, because the next loader call may replace the text.
    const QString reason = QString::fromLocal8Bit(dlerror());
    // the file's own state tells why; a file that is there but no library is ENOEXEC
    const long code = access(nativePath.constData(), R_OK) != 0 ? errno : ENOEXEC;
    // The code is padded to eight hex digits: a missing file gives ENOENT, 2 on Linux, and shows
    // as Error(0x00000002).
    show(QString::asprintf("Cannot find %s, Error(0x%08lx) !", nativePath.constData(), code) + QLatin1Char('\n') +
         reason);
    return nullptr;
}

// Stores the address straight into the typed pointer, so a missing name leaves `entry` null. The
// bool result lets callers chain the calls and stop at the first name that is not found.
template <typename Function>
bool Bind(void* module, const char* name, Function& entry, const char* message, const StartupMessage& show) {
    entry = reinterpret_cast<Function>(dlsym(module, name));
    if (entry) return true;
    show(QString::fromLatin1(message));
    return false;
}

// Takes the handle by reference and clears it, so releasing twice does not close the library
// twice.
void Unload(void*& module) {
    if (module) dlclose(module);
    module = nullptr;
}

}  // namespace

bool BindModules(StartupContext& c, const QString& programFolder, const StartupMessage& show) {
    std::string error;
    const auto folders = PrepareProgramFolders(QFile::encodeName(programFolder).toStdString(), error);
    if (!folders) {
        show(QStringLiteral("Cannot prepare the data folder: %1").arg(QString::fromStdString(error)));
        return false;
    }
    // the store library resolves every relative name against the current directory
    const QString dataFolder = QFile::decodeName(folders->data.c_str());
    if (!QDir::setCurrent(dataFolder)) {
        show(QStringLiteral("Cannot find %1 !").arg(dataFolder));
        return false;
    }
    c.ProgramFolder = QDir(programFolder).canonicalPath();
    // Read back from the directory just entered, which gives an absolute path with symbolic links
    // resolved.
    c.DataFolder = QDir::current().canonicalPath();
    c.SettingsPath = c.DataFolder + QStringLiteral("/Setup.ini");
    c.ResourceFolder = c.ProgramFolder + QStringLiteral("/Resource");
    const std::string language = ReadLanguage(QFile::encodeName(c.SettingsPath).toStdString());
    c.Language = QString::fromStdString(language);
    c.LanguageFolder = QFile::decodeName((folders->StringFolder() / language).c_str());

    // The handle goes into the context before any name is bound, so ReleaseModules can still
    // unload the library when a Bind below fails.
    c.TamselModule = LoadModule(c.ProgramFolder, "libTamsel.so", show);
    if (!c.TamselModule ||
        !Bind(c.TamselModule, "TAMSEL_IsDeviceExist", c.Hid.IsDeviceExist, "Cannot Find TAMSEL_IsDeviceExist() !",
              show) ||
        !Bind(c.TamselModule, "TAMSEL_SetReport", c.Hid.SetReport, "Cannot Find TAMSEL_SetReport() !", show) ||
        !Bind(c.TamselModule, "TAMSEL_GetReport", c.Hid.GetReport, "Cannot Find TAMSEL_GetReport() !", show))
        return false;

    c.CaspelModule = LoadModule(c.ProgramFolder, "libCaspel.so", show);
    if (!c.CaspelModule ||
        !Bind(c.CaspelModule, "CreatePelmarClassInstance", c.CreatePelmar,
              "Cannot Find CreatePelmarClassInstance() !", show) ||
        !Bind(c.CaspelModule, "CreateXmlClassInstance", c.CreateXml, "Cannot Find CreateXmlClassInstance() !",
              show))
        return false;

    const QString stringFile = c.LanguageFolder + QStringLiteral("/gPelmarCenter.xml");
    c.StringReader = c.CreateXml(reinterpret_cast<const char16_t*>(stringFile.utf16()));
    if (!c.StringReader) {
        show(QStringLiteral("Cannot Create m_gXml Class !"));
        return false;
    }

    c.CravelModule = LoadModule(c.ProgramFolder, "libCravel.so", show);
    return c.CravelModule &&
           Bind(c.CravelModule, "InitKeyboard", c.InitKeyboard, "Cannot Find InitKeyboard !", show) &&
           Bind(c.CravelModule, "UninitKeyboard", c.UninitKeyboard, "Cannot Find UninitKeyboard !", show);
}

void ReleaseModules(StartupContext& c) {
    Unload(c.TamselModule);
    // These pointers lead into the library just unloaded, so they are cleared with it.
    c.Hid = {};
    // a hook still active would call into the unloaded library
    if (c.UninitKeyboard) c.UninitKeyboard();
    Unload(c.CravelModule);
    c.InitKeyboard = nullptr;
    c.UninitKeyboard = nullptr;
    // the reader's code lives in the store library, so it goes before the library
    delete c.StringReader;
    c.StringReader = nullptr;
    Unload(c.CaspelModule);
    c.CreatePelmar = nullptr;
    c.CreateXml = nullptr;
}

}  // namespace orvane
