// The product information file: the fuzzed bytes are Help/About/file.xml, which
// WriteProductInfo updates with texts that test the fields' limits.
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "FuzzWorkspace.h"
#include "OrvaneRecords.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzWorkspace;

namespace {

// A name that fills its whole field without a terminator, markup characters, an
// unpaired surrogate, and an empty text.
ProductInfo EdgeTexts() {
    ProductInfo info{};
    for (char16_t& c : info.ProductName) c = u'N';
    const std::u16string markup = u"<&\"'>]]>";
    markup.copy(info.File, markup.size());
    info.FirmWare[0] = char16_t(0xD800);
    info.FirmWare[1] = u'1';
    return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    static const std::unique_ptr<Pelmar> store(CreatePelmarClassInstance(fuzz::kVendor, fuzz::kProduct));
    static const ProductInfo info = EdgeTexts();
    workspace.Write("Help/About/file.xml", data, size);
    if (store->WriteProductInfo(&info) != 0) Fail("WriteProductInfo did not give 0");

    const auto path = workspace.Path() / "Help/About/file.xml";
    pugi::xml_document after;
    const bool parses = fuzz::LoadsAsTheStoreReads(after, path);
    if (fuzz::IsWellFormed(data, size) && !parses) Fail("the update left a file that does not parse");
    if (!parses) return 0;
    const pugi::xml_node mouse = after.select_node("//Mouse").node();
    if (mouse && fuzz::IsWellFormed(data, size)) {
        if (std::string(mouse.attribute("ProductName").value()) != std::string(64, 'N'))
            Fail("the full-width name was not written whole");
        if (std::string(mouse.attribute("File").value()) != "<&\"'>]]>") Fail("markup was not kept as text");
    }
    return 0;
}
