/*
 * Turns a profile's packed record into XML text and back. Writing copies each header and button
 * out of the record bytes and formats their fields; reading checks every field first and only then
 * appends the bytes of a filled structure to the record. The number of buttons is not stored
 * anywhere: it follows from the record's size, so the record has to begin with its header before
 * buttons are counted or added. The first check that fails ends the parse, and its reason is what
 * the caller finds in `why`.
 */
#include "LibraryProfile.h"

#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "LibraryName.h"
#include "OrvaneRecords.h"

namespace orvane {

namespace {

constexpr const char* kRootName = "LibraryProfile";
// More buttons than any mouse has: a larger count is a damaged file.
constexpr size_t kMostButtons = 64;

// `digits` is the least number of digits, not the most: 8 gives "0x8" with 1 and "0x08" with 2,
// and 0x1209 is written whole with either.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%.*x", digits, value);
    return text;
}

// Two digits a byte with single blanks between, so 00 1f 00 gives "00 1f 00": count * 3 - 1
// characters, the length FieldReader::Dummy insists on.
std::string DummyText(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%s%02x", i ? " " : "", bytes[i]);
        text += pair;
    }
    return text;
}

// Reads the strict form of the attributes: "0x" and 1 to 8 hex digits, within `limit`.
class FieldReader {
public:
    // Keeps a reference to the caller's text, which must outlive the reader; it is written only
    // when a check fails.
    explicit FieldReader(std::string& why) : m_why(why) {}

    // `value` may already hold the number when the range check fails, so callers use it only after
    // a true result.
    bool Read(const pugi::xml_node& node, const char* name, uint32_t limit, uint32_t& value) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) return Fail(std::string(node.name()) + " has no " + name);
        const std::string_view text = attribute.value();
        // Ten characters at most means eight digits at most, so the number fits 32 bits and
        // std::stoul has nothing to throw about.
        if (text.size() < 3 || text.size() > 10 || text.substr(0, 2) != "0x" ||
            text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string_view::npos)
            return Fail(std::string(node.name()) + " " + name + " is not a hexadecimal number");
        value = uint32_t(std::stoul(std::string(text.substr(2)), nullptr, 16));
        if (value > limit) return Fail(std::string(node.name()) + " " + name + " is out of range");
        return true;
    }
    // Goes through a 32-bit value so that 0x100 is refused as out of range instead of being cut to
    // 0.
    bool Byte(const pugi::xml_node& node, const char* name, uint8_t& field) {
        uint32_t value = 0;
        if (!Read(node, name, 0xFF, value)) return false;
        field = uint8_t(value);
        return true;
    }
    // A missing or empty attribute leaves `bytes` untouched, so the caller must pass them zeroed.
    // For three bytes the text has 8 characters, with the pairs at 0, 3 and 6 and the blanks at 2
    // and 5.
    bool Dummy(const pugi::xml_node& node, uint8_t* bytes, size_t count) {
        const std::string_view text = node.attribute("Dummy").value();
        if (text.empty()) return true;  // all zero
        if (text.size() != count * 3 - 1) return Fail("HardWareDesc Dummy is not three hex bytes");
        for (size_t i = 0; i < count; ++i) {
            const std::string pair(text.substr(i * 3, 2));
            if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
                (i + 1 < count && text[i * 3 + 2] != ' '))
                return Fail("HardWareDesc Dummy is not three hex bytes");
            bytes[i] = uint8_t(std::stoul(pair, nullptr, 16));
        }
        return true;
    }
    // Always false, so that a check can record its reason and give up in one statement.
    bool Fail(const std::string& why) {
        m_why = why;
        return false;
    }

private:
    std::string& m_why;
};

bool ReadButton(const pugi::xml_node& node, ButtonHeader& button, FieldReader& fields) {
    if (!fields.Byte(node, "BtnIndex", button.BtnIndex) || !fields.Byte(node, "FunID", button.FunID) ||
        !fields.Byte(node, "FunExt", button.FunExt) || !fields.Byte(node, "ButtonSize", button.ButtonSize))
        return false;
    // ButtonSize may be less than the step array's size in bytes but not more, so it cannot point
    // past the steps the record holds.
    if (button.ButtonSize > sizeof(button.Steps)) return fields.Fail("Button ButtonSize is out of range");
    int s = 0;
    for (const pugi::xml_node& step : node.children()) {
        // pugixml's default parsing drops comments and blank text, so those do no harm between the
        // steps; other text or another element does.
        if (step.type() != pugi::node_element || std::strcmp(step.name(), "Step") != 0)
            return fields.Fail("a Button holds only Step elements");
        // Tested before the step is stored, so a seventeenth one is refused instead of being
        // written past the array.
        if (s == kStepsPerButton) return fields.Fail("a Button has more than 16 steps");
        UsageRecord& usage = button.Steps[s++];
        uint32_t miniSec = 0;
        if (!fields.Byte(step, "UsageID", usage.UsageID) || !fields.Byte(step, "Usage", usage.Usage) ||
            !fields.Read(step, "MiniSec", 0xFFFF, miniSec))
            return false;
        usage.MiniSec = uint16_t(miniSec);
    }
    // Short buttons are refused rather than filled up with zeros: unused steps have to be written
    // out too.
    if (s != kStepsPerButton) return fields.Fail("a Button has fewer than 16 steps");
    return true;
}

}  // namespace

// A record too short for its header counts as no buttons, which also keeps the unsigned
// subtraction from wrapping. Bytes after the last whole button are left out of the count;
// ProfileLibrary::Problem compares the exact size to catch them.
int LibraryProfile::ButtonCount() const {
    return record.size() < sizeof(ProfileHeader)
               ? 0
               : int((record.size() - sizeof(ProfileHeader)) / sizeof(ButtonHeader));
}

std::string LibraryProfileText(const LibraryProfile& profile) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    // pugixml escapes the value, so a name with a quote, "&" or "<" reads back unchanged.
    root.append_attribute("Name") = profile.name.c_str();
    root.append_attribute("VendorID") = Hex(profile.vendorId, 1).c_str();
    root.append_attribute("ProductID") = Hex(profile.productId, 1).c_str();
    ProfileHeader header{};
    // A record shorter than a header fills only its first fields, and the rest stay zero.
    std::memcpy(&header, profile.record.data(), std::min(sizeof header, profile.record.size()));
    pugi::xml_node desc = root.append_child("HardWareDesc");
    desc.append_attribute("ProfileIndex") = Hex(header.ProfileIndex, 1).c_str();
    desc.append_attribute("DPI") = Hex(header.DPI, 1).c_str();
    desc.append_attribute("SensorPollRate") = Hex(header.SensorPollRate, 1).c_str();
    desc.append_attribute("X_Rate") = Hex(header.X_Rate, 1).c_str();
    desc.append_attribute("Y_Rate") = Hex(header.Y_Rate, 1).c_str();
    desc.append_attribute("Dummy") = DummyText(header.Dummy, sizeof header.Dummy).c_str();
    pugi::xml_node buttons = root.append_child("Buttons");
    // ButtonCount counts whole buttons only, so each copy below stays inside the record.
    for (int b = 0; b < profile.ButtonCount(); ++b) {
        ButtonHeader button;
        std::memcpy(&button, profile.record.data() + sizeof(ProfileHeader) + sizeof(ButtonHeader) * size_t(b),
                    sizeof button);
        pugi::xml_node node = buttons.append_child("Button");
        node.append_attribute("BtnIndex") = Hex(button.BtnIndex, 1).c_str();
        node.append_attribute("FunID") = Hex(button.FunID, 1).c_str();
        node.append_attribute("FunExt") = Hex(button.FunExt, 1).c_str();
        node.append_attribute("ButtonSize") = Hex(button.ButtonSize, 1).c_str();
        for (const UsageRecord& usage : button.Steps) {
            pugi::xml_node step = node.append_child("Step");
            step.append_attribute("UsageID") = Hex(usage.UsageID, 2).c_str();
            step.append_attribute("Usage") = Hex(usage.Usage, 2).c_str();
            step.append_attribute("MiniSec") = Hex(usage.MiniSec, 2).c_str();
        }
    }
    std::ostringstream text;
    // The library's own declaration would not name the encoding, so it is turned off and written
    // by hand in front.
    document.save(text, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text.str();
}

// On success `why` is left as the caller passed it; on failure no part of the profile is returned.
std::optional<LibraryProfile> ParseLibraryProfile(std::string_view text, std::string& why) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        why = std::string("it is not well-formed XML (") + parsed.description() + ")";
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRootName) != 0) {
        why = std::string("its root element is not ") + kRootName;
        return std::nullopt;
    }
    FieldReader fields(why);
    LibraryProfile profile;
    // A missing attribute reads as an empty text, which the name check refuses for its length.
    profile.name = root.attribute("Name").value();
    const std::string nameProblem = LibraryNameProblem(profile.name);
    if (!nameProblem.empty()) {
        why = "its Name is unusable: " + nameProblem;
        return std::nullopt;
    }
    uint32_t vendor = 0;
    uint32_t product = 0;
    // The limit of 0xFFFF makes the casts below lossless.
    if (!fields.Read(root, "VendorID", 0xFFFF, vendor) || !fields.Read(root, "ProductID", 0xFFFF, product))
        return std::nullopt;
    profile.vendorId = uint16_t(vendor);
    profile.productId = uint16_t(product);
    const pugi::xml_node desc = root.child("HardWareDesc");
    const pugi::xml_node buttons = root.child("Buttons");
    if (!desc || !buttons) {
        why = "it lacks HardWareDesc or Buttons";
        return std::nullopt;
    }
    // Zeroed because Dummy may be absent and then leaves its bytes as they are.
    ProfileHeader header{};
    if (!fields.Byte(desc, "ProfileIndex", header.ProfileIndex) || !fields.Byte(desc, "DPI", header.DPI) ||
        !fields.Byte(desc, "SensorPollRate", header.SensorPollRate) ||
        !fields.Byte(desc, "X_Rate", header.X_Rate) || !fields.Byte(desc, "Y_Rate", header.Y_Rate) ||
        !fields.Dummy(desc, header.Dummy, sizeof header.Dummy))
        return std::nullopt;
    // The header goes in before the loop, since ButtonCount in the loop works from the record's
    // size.
    profile.record.resize(sizeof header);
    std::memcpy(profile.record.data(), &header, sizeof header);
    for (const pugi::xml_node& node : buttons.children()) {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "Button") != 0) {
            why = "Buttons holds only Button elements";
            return std::nullopt;
        }
        // Checked before adding, so 64 buttons are accepted and the sixty-fifth is refused.
        if (size_t(profile.ButtonCount()) == kMostButtons) {
            why = "it has more than " + std::to_string(kMostButtons) + " buttons";
            return std::nullopt;
        }
        ButtonHeader button{};
        if (!ReadButton(node, button, fields)) return std::nullopt;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&button);
        // Appends the structure as it lies in memory, the same form LibraryProfileText copies out;
        // each pass raises ButtonCount by one.
        profile.record.insert(profile.record.end(), bytes, bytes + sizeof button);
    }
    if (profile.ButtonCount() == 0) {
        why = "it has no buttons";
        return std::nullopt;
    }
    return profile;
}

}  // namespace orvane
