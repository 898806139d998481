// The manager renders the about page through the module libOrvaneAbout.so of
// the program folder: the renderer needs libxslt and libxml2, which would
// otherwise be mapped and relocated at every start for a page few users open.
#pragma once

#include <filesystem>
#include <string>

#include "AboutPage.h"
#include "SharedLibrary.h"

namespace orvane {

// Loads the module of `programFolder` on first use and keeps it loaded.
class AboutPageModule {
public:
    // RenderAboutPage through the module; false with `error` when the module or
    // its function cannot be loaded, or the page cannot be written.
    bool Render(const std::filesystem::path& programFolder, const std::filesystem::path& helpFolder,
                const std::filesystem::path& productFile, const std::filesystem::path& page, std::string& error);

private:
    SharedLibrary m_library;
    RenderAboutPageFn m_render = nullptr;
};

}  // namespace orvane
