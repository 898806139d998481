// `orvanectl show`: one profile of an image as the manager's panels name it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "StringTexts.h"

namespace orvane {

// Writes the profile's resolution and, for each of its `buttonNum` buttons (numbered
// from 1), the name of its function, its click mode and what its detail panel shows:
// the steps with their delays, the typed text or the target profile. Texts come from
// `texts`; a key without a text is written as the key.
void ListProfile(std::ostream& out, const uint8_t* image, int buttonNum, int profile,
                 const StringTexts& texts);

}  // namespace orvane
