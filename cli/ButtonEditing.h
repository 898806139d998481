// A button edit of orvanectl applied to the buttons of one profile, under the rules the
// editors follow: the function as the function menu assigns it, the steps as the
// macro editor, the string panel and the profile choice write them, the click mode as
// the macro editor's mode buttons set it.
#pragma once

#include <span>
#include <string_view>

#include "ButtonCommand.h"
#include "KeyboardLayout.h"
#include "OrvaneRecords.h"

namespace orvane {

struct ButtonEditOutcome {
    enum Status {
        kDone,
        kRefused,         // an assignment rule said no: `refusalKey` is its message's Str_ key
        kModeNotOffered,  // the function has no such click mode
    };
    Status status = kDone;
    std::u16string_view refusalKey;
};

// Changes `profileButtons` (the ButtonNum records of the profile) only when the
// outcome is kDone. `layout` types a keyboard string; it may be null for other edits.
ButtonEditOutcome ApplyButtonEdit(std::span<ButtonHeader> profileButtons, const ButtonEdit& edit,
                                  const KeyboardLayout* layout);

}  // namespace orvane
