// Whether a loaded profile document is a whole configuration of a model, as
// every file the store writes from a sound template is: a "DeviceHeader"
// element, then every profile of the model where the loader looks for it, each
// with its "HardWareDesc" and "Buttons" and a button element for every button,
// and every number the loader takes a hexadecimal number that fits its field.
// A file that is not, such as an empty root or a file cut short and then
// closed by hand, would load as a configuration of zeros and must never
// reach the mouse.
#pragma once

#include <string>

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

// What the checks cover: a template may hold fewer profiles, buttons and steps
// than the model, which its saved files then lack too (the image keeps its own
// there), and its numbers are the image's once it is filled; it must hold the
// device header and a profile.
enum class SoundnessLevel { Template, WholeConfiguration };

// Empty when the root of a loaded document passes the checks of `level` for
// `profiles` profiles of `buttons` buttons; otherwise why not, in a few words.
std::string ProfileDamage(const CXmlNodeWrapper& root, int profiles, int buttons, SoundnessLevel level);

// The same for the file at `path`, loaded into `document`; a file that cannot
// be loaded gives the loader's reason.
std::string ProfileFileDamage(CXmlDocumentWrapper& document, const std::string& path,
                              const orvane::DeviceDescription& description);

}  // namespace caspel
