// The library's two exports, the only symbols a client binds to.
#include <new>

#include "CaspelPelmar.h"
#include "CaspelXmlRW.h"
#include "LibraryState.h"
#include "StorePaths.h"
#include "WideText.h"

#define CASPEL_EXPORT __attribute__((visibility("default")))

// Every call sets the identifiers that all Pelmar objects use for profile loads
// and the description (the last call wins).
extern "C" CASPEL_EXPORT Pelmar* CreatePelmarClassInstance(uint16_t vendorId, uint16_t productId) {
    caspel::Library().vendorId = vendorId;
    caspel::Library().productId = productId;
    return new (std::nothrow) caspel::CaspelPelmar();
}

// `relativePath` names the string file under the current directory.
extern "C" CASPEL_EXPORT XmlRW* CreateXmlClassInstance(const char16_t* relativePath) {
    try {
        const auto base = caspel::BaseFolder();
        caspel::Library().stringFilePath =
            base ? *base + "/" + orvane::Utf8FromWide(orvane::WideFromTerminated(relativePath))
                 : std::string();
        return new caspel::CaspelXmlRW();
    } catch (...) {
        return nullptr;
    }
}
