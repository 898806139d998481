// The button the editors work on: button CurrentButton of profile CurrentProfile of
// the current device's image. Every editor reads the whole record, changes it and
// writes it back here.
#pragma once

#include <QString>
#include <span>
#include <string_view>

#include "OrvaneRecords.h"

namespace orvane {

// Null while no record exists or the selection points outside the image (the
// basic-settings row, CurrentButton -1).
ButtonHeader* EditedButton();

// The ButtonNum records of the current profile; empty while there is none.
std::span<ButtonHeader> EditedProfileButtons();

// A text of the button rules (a Str_ key, a step's row text) as the controls take it.
QString QStringOf(std::u16string_view text);

// The localized text of a Str_ key held as a view of a zero-terminated literal.
QString KeyText(std::u16string_view key);

}  // namespace orvane
