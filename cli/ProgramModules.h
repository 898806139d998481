#pragma once

#include <filesystem>
#include <string>

#include "HidEntryPoints.h"
#include "OrvaneRecords.h"
#include "SharedLibrary.h"

namespace orvane {

// The two libraries orvanectl needs, loaded by name from the program folder:
// libTamsel.so for the mouse and libCaspel.so for the files.
class ProgramModules {
public:
    // False with `error` naming the library or entry point that is missing.
    bool Load(const std::filesystem::path& programFolder, std::string& error);

    const HidEntryPoints& Hid() const { return m_hid; }
    CreatePelmarFn CreatePelmar() const { return m_createPelmar; }
    CreateXmlFn CreateXml() const { return m_createXml; }

private:
    SharedLibrary m_tamsel;
    SharedLibrary m_caspel;
    HidEntryPoints m_hid;
    CreatePelmarFn m_createPelmar = nullptr;
    CreateXmlFn m_createXml = nullptr;
};

}  // namespace orvane
