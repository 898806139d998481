// The about page as plain HTML. Browsers refuse to run a style sheet that a page
// opened from a local file names, so the manager applies it itself and opens the
// result.
#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// Applies Help/about.xsl of `helpFolder` to Help/about.xml with the product facts
// of `productFile` and writes the page to `page`, replacing it in one rename. The
// page links the style sheet help.css of `helpFolder`. False with `error` saying
// why when nothing could be written; an older page is then left as it was.
bool RenderAboutPage(const std::filesystem::path& helpFolder, const std::filesystem::path& productFile,
                     const std::filesystem::path& page, std::string& error);

}  // namespace orvane

// The renderer is also the module libOrvaneAbout.so, whose one export is
// RenderAboutPage with C types: 1 on success, else 0 with the reason in `error`,
// cut to `errorCapacity` bytes with the terminator.
extern "C" {
using RenderAboutPageFn = int (*)(const char* helpFolder, const char* productFile, const char* page, char* error,
                                  int errorCapacity);
}
inline constexpr const char* kRenderAboutPageSymbol = "OrvaneRenderAboutPage";
inline constexpr const char* kAboutModuleFile = "libOrvaneAbout.so";
