#include "ProfileTemplate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "AtomicFile.h"
#include "NumberText.h"
#include "ProfileFields.h"
#include "ProfileFile.h"
#include "ProfileSoundness.h"

namespace caspel {
namespace {

using Slots = std::vector<ProfileTemplate::Slot>;

// Finds the attributes of the table's fields on the node, creating the missing
// ones, and adds their slots for the record at `record` of this image. Every
// image of the same shape has its fields at the same offsets.
template <const auto& Fields>
void AddSlots(CXmlNodeWrapper& node, const void* record, const uint8_t* image, Slots& slots) {
    static constexpr auto kNames = AttributeNames(Fields);
    pugi::xml_attribute found[std::size(Fields)];
    node.FindAttributes(kNames, found);
    const auto base = uint32_t(static_cast<const uint8_t*>(record) - image);
    for (size_t i = 0; i < std::size(Fields); ++i)
        slots.push_back({found[i], base + Fields[i].offset, Fields[i].width, Fields[i].format});
}

// Elements without any attribute are placeholders of the template and stay as they are.
void AddButton(CXmlNodeWrapper& node, const orvane::ButtonHeader& button, const uint8_t* image,
               Slots& slots) {
    if (!node.HasAttributes()) return;
    AddSlots<kButtonFields>(node, &button, image, slots);
    CXmlNodeWrapper step = node.FirstChild();
    for (int u = 0; u < orvane::kStepsPerButton && step.IsValid(); ++u, step = step.NextSibling()) {
        if (step.HasAttributes()) AddSlots<kStepFields>(step, &button.Steps[u], image, slots);
    }
}

// Finds every slot of the template for an image of the description's shape; false
// when a profile lacks "HardWareDesc" or "Buttons".
bool FindSlots(const CXmlDocumentWrapper& document, int profiles, int buttons, const uint8_t* image,
               Slots& slots) {
    const CXmlNodeWrapper root = document.RootElement();
    int headerPosition = 0;
    int position = 0;
    for (CXmlNodeWrapper child = root.FirstChild(); child.IsValid();
         child = child.NextSibling(), ++position) {
        if (child.LocalName() == kDeviceHeaderElement) {
            AddSlots<kDeviceHeaderFields>(child, orvane::DeviceHeaderOf(image), image, slots);
            headerPosition = position;
        }
    }
    position = 0;
    for (CXmlNodeWrapper child = root.FirstChild(); child.IsValid();
         child = child.NextSibling(), ++position) {
        if (position <= headerPosition) continue;
        const int slot = ProfileSlotOf(child, position, profiles);
        if (slot < 0) continue;
        CXmlNodeWrapper hardware = child.ChildAt(0);
        if (hardware.LocalName() != kProfileHeaderElement) return false;
        AddSlots<kProfileHeaderFields>(hardware, orvane::ProfileHeaderOf(image, buttons, slot), image, slots);
        const CXmlNodeWrapper list = child.ChildAt(1);
        if (list.LocalName() != kButtonListElement) return false;
        CXmlNodeWrapper button = list.FirstChild();
        for (int b = 0; b < buttons && button.IsValid(); ++b, button = button.NextSibling())
            AddButton(button, *orvane::ButtonHeaderOf(image, buttons, slot, b), image, slots);
    }
    return true;
}

// Reserved bytes travel as text: empty when all are zero, else two hex digits per byte.
std::string BytesText(std::span<const uint8_t> bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) return {};
    std::string text;
    for (uint8_t b : bytes) text += FormatHexTwoDigits(b).Digits();
    return text;
}

// The text of the slot's field in the image.
std::string ValueText(const ProfileTemplate::Slot& slot, const uint8_t* image) {
    const uint8_t* field = image + slot.offset;
    if (slot.format == FieldFormat::Bytes) return BytesText({field, slot.width});
    const uint32_t value = LoadNumber(field, slot.width);
    const HexText text = slot.format == FieldFormat::TwoDigits ? FormatHexTwoDigits(value) : FormatHex(value);
    return std::string(text.View());
}

// A field of one to six bytes compared in place, cheaper than a call to memcmp.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

bool ProfileTemplate::FileIdentity::operator==(const FileIdentity& other) const {
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
}

void ProfileTemplate::Forget() {
    m_ready = false;
    m_cut = false;
    m_slots.clear();
    m_filled.clear();
}

bool ProfileTemplate::Prepare(const std::string& templatePath, const orvane::DeviceDescription& description,
                              const uint8_t* image) {
    const int profiles = std::max(0, int(description.ProfileNum));
    const int buttons = std::max(0, int(description.ButtonNum));
    struct stat info;
    if (stat(templatePath.c_str(), &info) != 0) {
        Forget();
        return false;
    }
    const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    if (m_ready && templatePath == m_path && identity == m_identity && profiles == m_profiles &&
        buttons == m_buttons)
        return true;

    Forget();
    // a template without the device header or a profile would save a file that
    // loads as zeros
    if (!m_document.LoadDocument(templatePath) ||
        !ProfileDamage(m_document.RootElement(), profiles, buttons, SoundnessLevel::Template).empty() ||
        !FindSlots(m_document, profiles, buttons, image, m_slots)) {
        Forget();
        return false;
    }
    // The document is filled from this image once and its text kept; a template
    // whose text cannot be kept is filled and formatted on every save.
    std::vector<pugi::xml_attribute> attributes;
    std::vector<std::string> values;
    for (const Slot& slot : m_slots) {
        attributes.push_back(slot.attribute);
        values.push_back(ValueText(slot, image));
        attributes.back().set_value(values.back().data(), values.back().size());
    }
    m_cut = m_text.Cut(m_document, attributes, values);
    m_filled.assign(image, image + orvane::ImageSize(profiles, buttons));
    m_path = templatePath;
    m_identity = identity;
    m_profiles = profiles;
    m_buttons = buttons;
    m_ready = true;
    return true;
}

int ProfileTemplate::Save(const std::string& templatePath, const std::string& path,
                          const orvane::DeviceDescription& description, const uint8_t* image) {
    if (!Prepare(templatePath, description, image)) return 0;
    // The document holds the values of the image it was last filled from; only
    // the fields that differ from that image are formatted again.
    const size_t size = orvane::ImageSize(m_profiles, m_buttons);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (SameBytes(image + slot.offset, m_filled.data() + slot.offset, slot.width)) continue;
        const std::string text = ValueText(slot, image);
        if (m_cut) {
            m_text.SetValue(i, text);
        } else {
            pugi::xml_attribute attribute = slot.attribute;
            attribute.set_value(text.data(), text.size());
        }
    }
    m_filled.assign(image, image + size);
    if (!m_cut) return m_document.SaveDocument(path) ? 1 : 0;
    const std::string& text = m_text.Text();
    return orvane::WriteFileReplacing(path, text, std::nullopt) ? 1 : 0;
}

}  // namespace caspel
