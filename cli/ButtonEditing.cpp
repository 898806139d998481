#include "ButtonEditing.h"

#include <algorithm>
#include <vector>

#include "AssignmentRules.h"
#include "ButtonSteps.h"
#include "DefaultClickSteps.h"
#include "FunctionMenu.h"
#include "KeyboardString.h"
#include "MacroEditorRules.h"

namespace orvane {

namespace {

// The steps or target the function's detail panel would give the newly assigned button.
void FillFunction(ButtonHeader& button, const ButtonEdit& edit, const KeyboardLayout* layout) {
    switch (KindOf(button)) {
        case FunctionKind::MouseSingle:
            GiveDefaultClickSteps(button);
            break;
        case FunctionKind::KeybdSingle:
        case FunctionKind::KeybdMacro:
            WriteSteps(button, edit.steps);
            break;
        case FunctionKind::KeybdString:
            WriteKeyboardString(button, edit.text.value_or(std::u16string()), *layout);
            break;
        case FunctionKind::SelectProfile:
            button.FunExt = edit.profile;
            break;
        default:
            break;
    }
}

// The macro editor offers Continue and Toggle for the kinds it edits, Hold where it
// shows the Hold button; normal is every other mode pressed a second time.
bool OffersMode(const ButtonHeader& button, ClickMode mode) {
    const auto view = MacroEditorViewOf(button);
    return view && (mode != ClickMode::Hold || view->showHold);
}

}  // namespace

ButtonEditOutcome ApplyButtonEdit(std::span<ButtonHeader> profileButtons, const ButtonEdit& edit,
                                  const KeyboardLayout* layout) {
    std::vector<ButtonHeader> edited(profileButtons.begin(), profileButtons.end());
    ButtonHeader& button = edited[size_t(edit.button)];
    if (edit.menuEntry) {
        if (const auto refusal = MenuAssignmentRefusal(edited, edit.button, *edit.menuEntry))
            return {ButtonEditOutcome::kRefused, *refusal};
        button = *ButtonForMenuEntry(button, *edit.menuEntry);
        FillFunction(button, edit, layout);
    }
    if (edit.mode && *edit.mode != ClickModeOf(button)) {
        if (!OffersMode(button, *edit.mode)) return {ButtonEditOutcome::kModeNotOffered, {}};
        if (const auto refusal = ClickModeRefusal(edited, edit.button))
            return {ButtonEditOutcome::kRefused, *refusal};
        SetClickMode(button, *edit.mode);
    }
    std::ranges::copy(edited, profileButtons.begin());
    return {};
}

}  // namespace orvane
