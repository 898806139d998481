// The two rules of assignment: every profile keeps at least one plain left click, and
// Switch DPI is never assigned. A refusal is the Str_ key of the message the user sees
// (a view of a zero-terminated literal); nothing means the change is allowed.
//
// `profileButtons` are the ButtonNum records of one profile, which lie side by side in
// the image: {ButtonHeaderOf(image, buttonNum, profile, 0), size_t(buttonNum)}.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "OrvaneRecords.h"

namespace orvane {

inline constexpr std::u16string_view kNeedOneButtonKey = u"Str_Need1Button";
inline constexpr std::u16string_view kFunctionNotSupportedKey = u"Str_FunNotSupport";

// Whether button `button` holds the profile's only plain left click.
bool IsLastPlainLeftClick(std::span<const ButtonHeader> profileButtons, int button);

// Giving `button` the function of menu entry `entry` (0-11): Switch DPI is refused
// always, any entry but the left click is refused for the last plain left click.
std::optional<std::u16string_view> MenuAssignmentRefusal(std::span<const ButtonHeader> profileButtons,
                                                         int button, int entry);

// Changing the click mode of `button`: refused for the last plain left click, which
// would then no longer be plain.
std::optional<std::u16string_view> ClickModeRefusal(std::span<const ButtonHeader> profileButtons, int button);

}  // namespace orvane
