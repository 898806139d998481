/*
 * Keeps the single start-up context, looks up texts through its string reader and copies its
 * values to the skin kit.
 */
#include "StartupContext.h"

#include "ModuleBinder.h"
#include "SkinContext.h"

namespace orvane {

namespace {

constexpr int kTextCapacity = 256;

}  // namespace

QString StartupContext::Text(const QString& key) const {
    if (!StringReader) return {};
    char16_t text[kTextCapacity] = {};
    StringReader->GetResourceString(reinterpret_cast<const char16_t*>(key.utf16()), text, kTextCapacity);
    // Ends the text inside the buffer whatever the reader wrote, so at most 255 UTF-16 units are
    // returned.
    text[kTextCapacity - 1] = 0;
    return QString::fromUtf16(text);
}

// Copies the current values; later changes to the context reach the skin only through another
// call.
void StartupContext::ShareWithSkin() const {
    SkinContext& skin = SkinContext::Current();
    skin.programFolder = ProgramFolder;
    skin.dataFolder = DataFolder;
    skin.strings = StringReader;
    skin.debugMode = DebugMode;
    skin.language = Language;
    skin.vendorId = Device.vendor;
    skin.productId = Device.product;
}

StartupContext& StartupContext::Current() {
    static StartupContext context;
    return context;
}

void StartupContext::Reset() {
    // Must come before the assignment, which overwrites the library handles and the reader pointer
    // without releasing them.
    ReleaseModules(*this);
    *this = StartupContext();
}

}  // namespace orvane
