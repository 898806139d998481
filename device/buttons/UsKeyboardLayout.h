// The US English layout, built in: the layout when the system offers none.
#pragma once

#include "KeyboardLayout.h"

namespace orvane {

class UsKeyboardLayout final : public KeyboardLayout {
public:
    // The letters, the space and the characters of the 21 symbol keys; no key for
    // anything else.
    LayoutKey KeyFor(char32_t c) const override;
};

}  // namespace orvane
