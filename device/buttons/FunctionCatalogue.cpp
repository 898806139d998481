/*
 * Maps a button's record to the key the list shows for it and to the panel that edits it.
 * ListTextKey and PanelCode both pass the kind through ShownKind first, so kinds 11 to 31 share
 * one case. The key tables are indexed by enum value, so their order must follow the enums.
 */
#include "FunctionCatalogue.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// By function kind.
constexpr std::array<std::u16string_view, 12> kCatalogueKeys{
    u"Str_ButtonOff",      u"Str_MouseSingle", u"Str_MouseMacro",    u"Str_KeybdSingle",
    u"Str_KeybdMacro",     u"Str_KeybdString", u"Str_GamePadSingle", u"Str_GamePadMacro",
    u"Str_KeybdDirection", u"Str_SwitchDPI",   u"Str_SelectProfile", u"Str_DynamicSensitive",
};

// By mouse sub-function.
constexpr std::array<std::u16string_view, 8> kMouseSubFunctionKeys{
    u"Str_MouseLeftClick", u"Str_MouseRightClick",  u"Str_MouseMiddleClick", u"Str_MouseButton4",
    u"Str_MouseButton5",   u"Str_MouseDoubleClick", u"Str_MouseLeftScroll",  u"Str_MouseRihtScroll",
};

// Kinds from 11 up are all read as a profile choice.
FunctionKind ShownKind(const ButtonHeader& button) {
    // Enum values compare by number: kind 20 becomes 11, kind 5 stays 5.
    return std::min(KindOf(button), FunctionKind::DynamicSensitive);
}

}  // namespace

std::u16string_view CatalogueKey(FunctionKind kind) {
    const auto k = size_t(kind);
    // The empty view has a null data(), so callers must test for it before using the key as a C
    // string.
    return k < kCatalogueKeys.size() ? kCatalogueKeys[k] : std::u16string_view{};
}

std::u16string_view MouseSubFunctionKey(uint8_t funExt) {
    // An unknown FunExt such as 200 is cut to index 7, which keeps the lookup inside the table.
    return kMouseSubFunctionKeys[std::min<size_t>(funExt, kMouseSubFunctionKeys.size() - 1)];
}

std::u16string_view ListTextKey(const ButtonHeader& button) {
    switch (ShownKind(button)) {
        case FunctionKind::MouseSingle:
            return MouseSubFunctionKey(button.FunExt);
        case FunctionKind::KeybdSingle:
        case FunctionKind::KeybdMacro:
        case FunctionKind::KeybdString:
        case FunctionKind::SwitchDPI:
            // These kinds lie below 11, so ShownKind left them unchanged and KindOf gives the same
            // value.
            return CatalogueKey(KindOf(button));
        case FunctionKind::SelectProfile:
        case FunctionKind::DynamicSensitive:
            return CatalogueKey(FunctionKind::SelectProfile);
        // Covers button off itself and kinds 2, 6, 7 and 8.
        default:
            return CatalogueKey(FunctionKind::ButtonOff);
    }
}

int PanelCode(const ButtonHeader& button) {
    switch (ShownKind(button)) {
        case FunctionKind::MouseSingle:
            // FunExt 0 gives 1 and 5 gives 6. FunExt 6 and 7 give 7 and 8, the codes the keyboard
            // kinds below return too, so a code alone does not identify the kind.
            return std::min(int(button.FunExt), 7) + 1;
        case FunctionKind::KeybdSingle:
            return 7;
        case FunctionKind::KeybdMacro:
            return 8;
        case FunctionKind::KeybdString:
            return 9;
        case FunctionKind::SwitchDPI:
            return 10;
        case FunctionKind::SelectProfile:
        case FunctionKind::DynamicSensitive:
            return 11;
        default:
            return kNoPanel;
    }
}

}  // namespace orvane
