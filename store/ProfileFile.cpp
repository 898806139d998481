/*
 * Carries the numbers of a profile document into the configuration image. LoadProfile loads the
 * document and hands its root to ReadProfile, which finds the device header and then walks the
 * children after it. ProfileSlotOf turns each child's name and position into a slot, and the field
 * tables place every attribute in that slot's records. Nothing is cleared beforehand, so the image
 * must already hold sensible values for whatever the file leaves out.
 */
#include "ProfileFile.h"

#include <algorithm>

#include "NumberText.h"
#include "ProfileFields.h"

namespace caspel {
namespace {

// The image's shape. Slots beyond these counts lie outside the image and are
// never touched, whatever the file holds.
struct ImageShape {
    int profiles;
    int buttons;
};

ImageShape ShapeOf(const orvane::DeviceDescription& description) {
    // A negative count becomes zero, so the loops and slot checks below simply find nothing to
    // fill.
    return {std::max(0, int(description.ProfileNum)), std::max(0, int(description.ButtonNum))};
}

std::string ProfileElementName(int number) { return "Profile" + std::to_string(number); }

// Reads the node's attributes that the table names into their fields of
// `record`; reserved bytes are written only, never read.
template <const auto& Fields>
void ReadFields(const CXmlNodeWrapper& node, void* record) {
    static constexpr auto kNames = AttributeNames(Fields);
    uint8_t* const bytes = static_cast<uint8_t*>(record);
    node.ForEachNamedAttribute(kNames, [bytes](size_t i, const char* text) {
        const ProfileField& field = Fields[i];
        if (field.format != FieldFormat::Bytes)
            StoreNumber(bytes + field.offset, field.width, ReadHexNumber(text));
    });
}

void ReadButton(const CXmlNodeWrapper& node, orvane::ButtonHeader& button) {
    ReadFields<kButtonFields>(node, &button);
    CXmlNodeWrapper child = node.FirstChild();
    // Steps are matched by order alone; elements beyond kStepsPerButton are dropped, and records
    // without an element keep their contents.
    for (int u = 0; u < orvane::kStepsPerButton && child.IsValid(); ++u, child = child.NextSibling())
        ReadFields<kStepFields>(child, &button.Steps[u]);
}

}  // namespace

int ProfileSlotOf(const CXmlNodeWrapper& child, int position, int profiles) {
    // At position 3 the name must be "Profile2", which gives slot 1. "Profile0" at position 1
    // matches by name but gives slot -1 and is refused.
    if (child.LocalName() != ProfileElementName(position - 1)) return -1;
    const int slot = position - 2;
    return slot >= 0 && slot < profiles ? slot : -1;
}

int LoadProfile(CXmlDocumentWrapper& document, const std::string& path,
                const orvane::DeviceDescription& description, uint8_t* image) {
    if (!document.LoadDocument(path)) return 0;
    return ReadProfile(document.RootElement(), description, image);
}

int ReadProfile(const CXmlNodeWrapper& root, const orvane::DeviceDescription& description, uint8_t* image) {
    const ImageShape shape = ShapeOf(description);
    const int count = root.ChildCount();

    // Stays 0 when no device header is found, so the profiles are still read, starting at position
    // 1.
    int headerPosition = 0;
    for (int k = 0; k < count; ++k) {
        const CXmlNodeWrapper child = root.ChildAt(k);
        if (child.LocalName() == kDeviceHeaderElement) {
            ReadFields<kDeviceHeaderFields>(child, orvane::DeviceHeaderOf(image));
            headerPosition = k;
            break;
        }
    }

    for (int k = headerPosition + 1; k < count; ++k) {
        const CXmlNodeWrapper profile = root.ChildAt(k);
        const int slot = ProfileSlotOf(profile, k, shape.profiles);
        if (slot < 0) continue;
        const CXmlNodeWrapper hardware = profile.ChildAt(0);
        if (hardware.LocalName() != kProfileHeaderElement) return 0;
        ReadFields<kProfileHeaderFields>(hardware, orvane::ProfileHeaderOf(image, shape.buttons, slot));
        const CXmlNodeWrapper buttons = profile.ChildAt(1);
        if (buttons.LocalName() != kButtonListElement) return 0;
        // The smaller count bounds both sides: surplus elements are ignored, and buttons the file
        // lacks stay as the image has them.
        const int present = std::min(shape.buttons, buttons.ChildCount());
        for (int b = 0; b < present; ++b) {
            ReadButton(buttons.ChildAt(b), *orvane::ButtonHeaderOf(image, shape.buttons, slot, b));
        }
    }
    return 1;
}

}  // namespace caspel
