// The export of libOrvaneAbout.so.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "AboutPage.h"

// Puts a C interface on the page renderer: 1 means the page was written, 0 that it was not, with
// the reason copied into the caller's buffer if there is one. A null path fails before any
// rendering and leaves the buffer untouched.
extern "C" __attribute__((visibility("default"))) int OrvaneRenderAboutPage(const char* helpFolder,
                                                                            const char* productFile,
                                                                            const char* page, char* error,
                                                                            int errorCapacity) {
    if (helpFolder == nullptr || productFile == nullptr || page == nullptr) return 0;
    std::string reason;
    if (orvane::RenderAboutPage(helpFolder, productFile, page, reason)) return 1;
    if (error != nullptr && errorCapacity > 0) {
        // One byte is held back for the terminator, so a capacity of 512 takes at most 511 bytes
        // of the reason.
        const size_t kept = std::min(reason.size(), size_t(errorCapacity - 1));
        std::memcpy(error, reason.data(), kept);
        error[kept] = '\0';
    }
    return 0;
}
static_assert(std::is_same_v<decltype(&OrvaneRenderAboutPage), RenderAboutPageFn>);
