/*
 * Decides what the macro editor displays and permits from the button record and the numbers passed
 * in, and keeps no state of its own. List rows are split by arithmetic: row / 2 is the step, and
 * an odd row is its delay. The click mode and the selected row are returned as new values for the
 * caller to apply.
 */
#include "MacroEditorRules.h"

#include "ButtonSteps.h"
#include "FunctionCatalogue.h"
#include "KeyTables.h"

namespace orvane {

MouseSubFunction EditorMouseSubFunction(const ButtonHeader& button) {
    if (KindOf(button) != FunctionKind::MouseSingle || button.FunExt >= 8) return MouseSubFunction::LeftClick;
    return MouseSubFunction(button.FunExt);
}

std::optional<MacroEditorView> MacroEditorViewOf(const ButtonHeader& button) {
    switch (KindOf(button)) {
        case FunctionKind::MouseSingle: {
            // Going through EditorMouseSubFunction gives a FunExt of 8 or more the title and hold
            // button of the left click.
            const MouseSubFunction sub = EditorMouseSubFunction(button);
            return MacroEditorView{u"Str_Mouse", MouseSubFunctionKey(uint8_t(sub)), false,
                                   sub != MouseSubFunction::DoubleClick};
        }
        case FunctionKind::KeybdSingle:
            return MacroEditorView{u"Str_Keyboard", CatalogueKey(FunctionKind::KeybdSingle), true, true};
        case FunctionKind::KeybdMacro:
            return MacroEditorView{u"Str_Keyboard", CatalogueKey(FunctionKind::KeybdMacro), true, false};
        default:
            return std::nullopt;
    }
}

std::u16string StepRowText(const ButtonHeader& button, int row, const DelayUnits& units) {
    // The row is not checked here, so the caller must pass one the list has. Row 5 is the delay of
    // step 2.
    const UsageRecord& step = button.Steps[row / 2];
    if (row % 2 == 1) return DelayText(step, units);
    if (KindOf(button) != FunctionKind::MouseSingle) return StepKeyName(step);
    return (step.Usage & kMakeBit) ? u"CLK\u2193" : u"CLK\u2191";
}

bool IsEditableDelayRow(const ButtonHeader& button, int row) {
    // The sign test is needed because -1 % 2 is -1 in C++, so "no selection" would otherwise pass
    // as a delay row.
    if (row < 0 || row % 2 == 0) return false;
    const bool doubleClick = KindOf(button) == FunctionKind::MouseSingle &&
                             EditorMouseSubFunction(button) == MouseSubFunction::DoubleClick;
    // Rows 1, 3 and 5 are the delays of steps 0 to 2; row 7, the delay after the fourth step,
    // stays editable.
    if (doubleClick && (row == 1 || row == 3 || row == 5)) return false;
    return !(ClickModeOf(button) == ClickMode::Hold && row == 1);
}

int SelectedRowAfterRebuild(int selectedRow, int stepCount) {
    if (stepCount == 0) return -1;
    // With 3 steps the rows are 0-5: a selection of 7 becomes 5, while 4 and -1 stay.
    return selectedRow >= 2 * stepCount ? 2 * stepCount - 1 : selectedRow;
}

ClickMode ClickModeAfterPress(ClickMode current, ClickMode pressed) {
    return current == pressed ? ClickMode::Normal : pressed;
}

}  // namespace orvane
