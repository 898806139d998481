/*
 * Copies four texts of the product record into the first "Mouse" element of a page and saves the
 * page over itself.
 */
#include "ProductInfoFile.h"

#include "WideText.h"

namespace caspel {
namespace {

// The reference to an array accepts only fields of exactly 64 characters, so the length passed on
// is the field's own.
std::string TextOf(const char16_t (&field)[64]) {
    return orvane::Utf8FromWide(orvane::WideFromField(field, 64));
}

}  // namespace

void UpdateProductInfo(CXmlDocumentWrapper& document, const std::string& path,
                       const orvane::ProductInfo& info) {
    if (!document.LoadDocument(path)) return;
    CXmlNodeWrapper mouse = document.SelectFirst("//Mouse");
    if (!mouse.IsValid()) return;
    mouse.SetAttribute("ProductName", TextOf(info.ProductName));
    mouse.SetAttribute("File", TextOf(info.File));
    mouse.SetAttribute("FirmWare", TextOf(info.FirmWare));
    mouse.SetAttribute("HardWare", TextOf(info.HardWare));
    document.SaveDocument(path);
}

}  // namespace caspel
