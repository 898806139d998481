/*
 * Answers questions about the function menu from one constant table indexed by entry number. Both
 * lookups check the range before indexing, and ButtonForMenuEntry builds on MenuEntryFunction, so
 * a number outside the table and an entry without a function end the same way, with no button.
 */
#include "FunctionMenu.h"

#include <array>

namespace orvane {

namespace {

struct MenuEntry {
    std::u16string_view key;
    std::optional<MenuFunction> function;
};

// The position of a row is its entry number. kLeftClickEntry and kSwitchDpiEntry rely on that, so
// inserting or moving a row means updating them too.
constexpr std::array<MenuEntry, kMenuEntryCount> kMenu{{
    {u"Str_ButtonOff", MenuFunction{FunctionKind::ButtonOff, 0}},
    {u"Str_MouseLeftClick", MenuFunction{FunctionKind::MouseSingle, 0}},
    {u"Str_MouseRightClick", MenuFunction{FunctionKind::MouseSingle, 1}},
    {u"Str_MouseMiddleClick", MenuFunction{FunctionKind::MouseSingle, 2}},
    {u"Str_MouseButton4", MenuFunction{FunctionKind::MouseSingle, 3}},
    {u"Str_MouseButton5", MenuFunction{FunctionKind::MouseSingle, 4}},
    {u"Str_MouseDoubleClick", MenuFunction{FunctionKind::MouseSingle, 5}},
    {u"Str_KeybdSingle", MenuFunction{FunctionKind::KeybdSingle, 0}},
    {u"Str_KeybdMacro", MenuFunction{FunctionKind::KeybdMacro, 0}},
    {u"Str_KeybdString", MenuFunction{FunctionKind::KeybdString, 0}},
    {u"Str_SwitchDPI", std::nullopt},
    {u"Str_SelectProfile", MenuFunction{FunctionKind::SelectProfile, 0}},
}};

bool InMenu(int entry) { return entry >= 0 && entry < kMenuEntryCount; }

}  // namespace

std::u16string_view MenuEntryKey(int entry) {
    return InMenu(entry) ? kMenu[entry].key : std::u16string_view{};
}

std::optional<MenuFunction> MenuEntryFunction(int entry) {
    return InMenu(entry) ? kMenu[entry].function : std::nullopt;
}

std::optional<ButtonHeader> ButtonForMenuEntry(const ButtonHeader& button, int entry) {
    const std::optional<MenuFunction> function = MenuEntryFunction(entry);
    if (!function) return std::nullopt;
    // Built from a zeroed record, not a copy of `button`, so steps of the previous function cannot
    // survive under the new one.
    ButtonHeader assigned{};
    assigned.BtnIndex = button.BtnIndex;
    assigned.FunID = uint8_t(function->kind);
    assigned.FunExt = function->funExt;
    return assigned;
}

}  // namespace orvane
