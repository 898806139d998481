// Reading a model's description file into the caller's description block.
#pragma once

#include <string>

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

// Fills the fixed part from the first element under "Device" and, when `size`
// exceeds the fixed part, the three lists through the addresses the caller stored
// in the block. Only fields whose attributes are present change.
//
// The caller's buffer is `size` bytes: fixed-part fields that do not fit in it are
// left out. A list gets at most as many entries as the count just read for it.
// A list whose address lies in the block must stay in it, after the fixed part;
// a list elsewhere is the caller's own memory but must not run into the block.
// The first entry that breaks this ends its list. Texts are cut to their fields
// with their terminator.
//
// 0 when the file cannot be loaded or has no element under "Device" (block
// untouched), or when a list element is missing (what came before stays filled).
int LoadDescription(CXmlDocumentWrapper& document, const std::string& path, uint8_t* block, size_t size);

}  // namespace caspel
