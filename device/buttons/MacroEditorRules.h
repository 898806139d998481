// What the macro editor shows and allows for the button it edits: a mouse function
// (kind 1), a single key (kind 3) or a keyboard macro (kind 4).
//
// The steps list has two rows per step: row 2i names step i's key, row 2i + 1 shows
// the delay after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ButtonFunction.h"
#include "DelayFields.h"

namespace orvane {

// The mouse sub-function the editor works with: FunExt of a mouse function, read as
// the left click from 8 up; the left click for the keyboard kinds.
MouseSubFunction EditorMouseSubFunction(const ButtonHeader& button);

struct MacroEditorView {
    std::u16string_view titleFirst;  // Str_ keys of the title, joined by "%s %s"
    std::u16string_view titleSecond;
    bool showRecord;  // the keyboard kinds record from the keyboard
    bool showHold;
};

// The title and buttons for a button's kind; nothing for kinds the editor does not edit.
std::optional<MacroEditorView> MacroEditorViewOf(const ButtonHeader& button);

// The text of row `row` (0-31) of the steps list: a keyboard step's key name ("A↓"),
// "CLK↓" or "CLK↑" for a step of a mouse function, or the delay text.
std::u16string StepRowText(const ButtonHeader& button, int row, const DelayUnits& units = {});

// Whether a selected row (-1 for none) opens the four delay fields: delay rows only,
// but not the first three delays of a double click nor the first delay in Hold mode.
bool IsEditableDelayRow(const ButtonHeader& button, int row);

// The selected row after the list is rebuilt for `stepCount` steps: kept when the list
// still has it, else the last row; -1 (none) for an empty list.
int SelectedRowAfterRebuild(int selectedRow, int stepCount);

// Pressing a click mode button sets its mode, or normal when the mode is set already.
ClickMode ClickModeAfterPress(ClickMode current, ClickMode pressed);

}  // namespace orvane
