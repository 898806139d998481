/*
 * Opens the two libraries and looks up their entry points by name, in a fixed order.
 */
#include "ProgramModules.h"

namespace orvane {

namespace {

// T is deduced from the destination pointer. Nothing compares that type with the library's
// function, so the declaration must match it.
template <class T>
bool Bind(const SharedLibrary& library, const char* name, const char* file, T& to, std::string& error) {
    to = library.Symbol<T>(name);
    if (!to) error = std::string(file) + " has no entry point " + name;
    return to != nullptr;
}

}  // namespace

// The chain stops at the first failure, so `error` keeps that step's message. Pointers bound
// earlier stay set; use them only after true.
bool ProgramModules::Load(const std::filesystem::path& programFolder, std::string& error) {
    return m_tamsel.Open(programFolder / "libTamsel.so", error) &&
           Bind(m_tamsel, "TAMSEL_IsDeviceExist", "libTamsel.so", m_hid.IsDeviceExist, error) &&
           Bind(m_tamsel, "TAMSEL_SetReport", "libTamsel.so", m_hid.SetReport, error) &&
           Bind(m_tamsel, "TAMSEL_GetReport", "libTamsel.so", m_hid.GetReport, error) &&
           m_caspel.Open(programFolder / "libCaspel.so", error) &&
           Bind(m_caspel, "CreatePelmarClassInstance", "libCaspel.so", m_createPelmar, error) &&
           Bind(m_caspel, "CreateXmlClassInstance", "libCaspel.so", m_createXml, error);
}

}  // namespace orvane
