// Reading profile files into the configuration image (ProfileTemplate writes them).
//
// A profile file's root holds the device header at position 0 or 1, then the
// element "Profile<n>" at position n + 1 for profile slot n - 1; each profile holds
// "HardWareDesc" at position 0 and "Buttons" at position 1, whose children are the
// buttons in order and whose grandchildren are each button's steps. Element names
// of buttons and steps are free. Numbers are hexadecimal text.
#pragma once

#include <string>

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

// Profile slot of the root's child at `position`, or -1 when that child is not a
// profile of an image of `profiles` profiles: its name must be "Profile<n>" with
// n = position - 1.
int ProfileSlotOf(const CXmlNodeWrapper& child, int position, int profiles);

// Reads the file at `path` into the image, changing only the fields the file
// carries. 0 when the file cannot be loaded (image untouched) or a profile lacks
// "HardWareDesc" or "Buttons" (what came before stays loaded); otherwise 1.
int LoadProfile(CXmlDocumentWrapper& document, const std::string& path,
                const orvane::DeviceDescription& description, uint8_t* image);
// The same for the root of a document already loaded.
int ReadProfile(const CXmlNodeWrapper& root, const orvane::DeviceDescription& description, uint8_t* image);

}  // namespace caspel
