/*
 * Decides whether a change to one button must be refused, by counting the plain left clicks of its
 * profile; the records are only read.
 */
#include "AssignmentRules.h"

#include <algorithm>

#include "ButtonFunction.h"
#include "FunctionMenu.h"

namespace orvane {

// `button` must be a valid index, as it is not checked. With two plain left clicks the count is 2,
// so either may be changed.
bool IsLastPlainLeftClick(std::span<const ButtonHeader> profileButtons, int button) {
    return IsPlainLeftClick(profileButtons[size_t(button)]) &&
           std::ranges::count_if(profileButtons, IsPlainLeftClick) == 1;
}

std::optional<std::u16string_view> MenuAssignmentRefusal(std::span<const ButtonHeader> profileButtons,
                                                         int button, int entry) {
    if (entry == kSwitchDpiEntry) return kFunctionNotSupportedKey;
    // Giving the last left click the left click entry again passes, since the profile keeps its
    // click.
    if (entry != kLeftClickEntry && IsLastPlainLeftClick(profileButtons, button)) return kNeedOneButtonKey;
    return std::nullopt;
}

std::optional<std::u16string_view> ClickModeRefusal(std::span<const ButtonHeader> profileButtons,
                                                    int button) {
    if (IsLastPlainLeftClick(profileButtons, button)) return kNeedOneButtonKey;
    return std::nullopt;
}

}  // namespace orvane
