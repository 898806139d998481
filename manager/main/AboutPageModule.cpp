/*
 * Loads the module on the first call, keeps the function pointer for later ones, and turns the C
 * result back into a bool and a string.
 */
#include "AboutPageModule.h"

namespace orvane {

bool AboutPageModule::Render(const std::filesystem::path& programFolder, const std::filesystem::path& helpFolder,
                             const std::filesystem::path& productFile, const std::filesystem::path& page,
                             std::string& error) {
    if (m_render == nullptr) {
        if (!m_library.Open(programFolder / kAboutModuleFile, error, SharedLibrary::Unload::Never)) return false;
        m_render = m_library.Symbol<RenderAboutPageFn>(kRenderAboutPageSymbol);
        if (m_render == nullptr) {
            error = std::string(kAboutModuleFile) + " has no " + kRenderAboutPageSymbol;
            // m_render is still null here, so the next call starts again with Open.
            m_library.Close();
            return false;
        }
    }
    // Zero-filled, so a failure that writes no reason gives an empty string.
    char reason[512] = {};
    if (m_render(helpFolder.c_str(), productFile.c_str(), page.c_str(), reason, int(sizeof reason)) != 0) return true;
    error = reason;
    return false;
}

}  // namespace orvane
