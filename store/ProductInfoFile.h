// Updating the product information page that the About command opens.
#pragma once

#include <string>

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

// Sets "ProductName", "File", "FirmWare" and "HardWare" of the first "Mouse"
// element of the file at `path` and saves it; everything else stays as it was.
// Nothing is written when the file cannot be loaded or has no "Mouse" element.
void UpdateProductInfo(CXmlDocumentWrapper& document, const std::string& path,
                       const orvane::ProductInfo& info);

}  // namespace caspel
