/*
 * Judges a parsed profile document without touching an image, and answers with the first damage
 * found as a message, or an empty string. ProfileDamage follows the loader's walk: the device
 * header, then the children that ProfileSlotOf accepts, then their buttons and steps through
 * ButtonsDamage. NumberDamage checks a node's attributes against the same field tables the loader
 * reads by, so a change to the loader's walk must be made here too. The level decides whether
 * numbers and button counts are checked and how many profiles must be present.
 */
#include "ProfileSoundness.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "ProfileFields.h"
#include "ProfileFile.h"

namespace caspel {
namespace {

// The whole text must be one hexadecimal number (an optional "0x" and at least
// one digit, white space around it allowed), as every writer of these files
// has written them.
bool ParseHex(std::string_view text, uint64_t& value) {
    // The character functions are undefined for negative values, which a plain char outside ASCII
    // can have, hence the casts here and below.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // A bare "0x" loses both characters and then fails as empty, while a single "0" is too short
    // for this test and stays a digit.
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        // Setting bit 0x20 lowercases a letter, so one expression serves both cases: "1F" gives 1,
        // then 1 * 16 + 15 = 31.
        value = value * 16 +
                uint64_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
        // Checked after each digit, so the value never exceeds 32 bits before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text is.
        if (value > 0xFFFFFFFFu) return false;
    }
    return true;
}

// `where` names the node for a message; it is called only for a damaged number,
// since a sound file's thousands of attributes need none.
template <const auto& Fields, class Where>
std::string NumberDamage(const CXmlNodeWrapper& node, const Where& where) {
    static constexpr auto kNames = AttributeNames(Fields);
    std::string damage;
    node.ForEachNamedAttribute(kNames, [&](size_t i, const char* text) {
        const ProfileField& field = Fields[i];
        // The visit goes on after a failure, so later attributes are skipped to keep the first
        // message.
        if (field.format == FieldFormat::Bytes || !damage.empty()) return;
        uint64_t value = 0;
        const auto shown = [&] {
            return where() + ": " + std::string(field.attribute) + "=\"" + text + "\"";
        };
        // Whatever remains above the field's bits is too large: for one byte, 0x1ff >> 8 is 1 and
        // is refused, while 0xff >> 8 is 0 and passes.
        if (!ParseHex(text, value))
            damage = shown() + " is not a hexadecimal number";
        else if (value >> (8 * field.width) != 0)
            damage = shown() + " does not fit " + (field.width == 1 ? "one byte" : "two bytes");
    });
    return damage;
}

std::string ButtonsDamage(const CXmlNodeWrapper& list, const std::string& profile, int buttons,
                          SoundnessLevel level) {
    // Only too few buttons count as damage; surplus ones are ignored here as they are by the
    // loader.
    if (level == SoundnessLevel::WholeConfiguration && list.ChildCount() < buttons)
        return profile + " holds " + std::to_string(list.ChildCount()) + " buttons where the model has " +
               std::to_string(buttons);
    if (level == SoundnessLevel::Template) return {};
    CXmlNodeWrapper button = list.FirstChild();
    // The bounds are the loader's own, so a bad number in a button or step that would never be
    // read does not condemn the file. Messages count from 1, the indices from 0.
    for (int b = 0; b < buttons && button.IsValid(); ++b, button = button.NextSibling()) {
        const auto where = [&] { return profile + ", button " + std::to_string(b + 1); };
        if (std::string damage = NumberDamage<kButtonFields>(button, where); !damage.empty()) return damage;
        CXmlNodeWrapper step = button.FirstChild();
        for (int u = 0; u < orvane::kStepsPerButton && step.IsValid(); ++u, step = step.NextSibling()) {
            const auto stepWhere = [&] { return where() + ", step " + std::to_string(u + 1); };
            if (std::string damage = NumberDamage<kStepFields>(step, stepWhere); !damage.empty())
                return damage;
        }
    }
    return {};
}

}  // namespace

std::string ProfileDamage(const CXmlNodeWrapper& root, int profiles, int buttons, SoundnessLevel level) {
    profiles = std::max(0, profiles);
    buttons = std::max(0, buttons);
    const int count = root.ChildCount();
    // Starts at -1 rather than the loader's 0, so that a missing header can be told from one at
    // position 0.
    int headerPosition = -1;
    for (int k = 0; k < count && headerPosition < 0; ++k)
        if (root.ChildAt(k).LocalName() == kDeviceHeaderElement) headerPosition = k;
    if (headerPosition < 0)
        return "the root element <" + root.LocalName() + "> holds no DeviceHeader element";
    if (level == SoundnessLevel::WholeConfiguration)
        if (std::string damage = NumberDamage<kDeviceHeaderFields>(
                root.ChildAt(headerPosition), [] { return std::string("DeviceHeader"); });
            !damage.empty())
            return damage;

    std::vector<bool> found(size_t(profiles), false);
    for (int k = headerPosition + 1; k < count; ++k) {
        const CXmlNodeWrapper profile = root.ChildAt(k);
        const int slot = ProfileSlotOf(profile, k, profiles);
        // A profile element at the wrong position is passed over here as it is by the loader; for
        // a whole configuration its slot then stays unfound and is reported after the loop.
        if (slot < 0) continue;
        found[size_t(slot)] = true;
        const std::string name = profile.LocalName();
        const CXmlNodeWrapper hardware = profile.ChildAt(0);
        if (hardware.LocalName() != kProfileHeaderElement)
            return name + " does not begin with a HardWareDesc element";
        if (level == SoundnessLevel::WholeConfiguration)
            if (std::string damage =
                    NumberDamage<kProfileHeaderFields>(hardware, [&] { return name + " HardWareDesc"; });
                !damage.empty())
                return damage;
        const CXmlNodeWrapper list = profile.ChildAt(1);
        if (list.LocalName() != kButtonListElement)
            return name + " has no Buttons element after its HardWareDesc";
        if (std::string damage = ButtonsDamage(list, name, buttons, level); !damage.empty()) return damage;
    }
    // a template may leave profiles out, whose fields its saved files then lack;
    // without any it would save a file without a configuration
    if (level == SoundnessLevel::Template) {
        // One profile in any slot is enough, and a model with no profiles has nothing to miss.
        if (profiles > 0 && std::find(found.begin(), found.end(), true) == found.end())
            return "no element Profile1 at position 2 of the root, nor any other profile of the model";
        return {};
    }
    // Names the first gap only: if slot 1 is unfound, the message asks for Profile2 at position 3,
    // the same pairing ProfileSlotOf demands.
    const auto missing = std::find(found.begin(), found.end(), false);
    if (missing != found.end()) {
        const int slot = int(missing - found.begin());
        return "no element Profile" + std::to_string(slot + 1) + " at position " + std::to_string(slot + 2) +
               " of the root, where the model's profile " + std::to_string(slot + 1) + " belongs";
    }
    return {};
}

std::string ProfileFileDamage(CXmlDocumentWrapper& document, const std::string& path,
                              const orvane::DeviceDescription& description) {
    // Returns before the root is looked at, since a failed load leaves no document to judge.
    if (!document.LoadDocument(path)) return document.LoadFailure();
    return ProfileDamage(document.RootElement(), description.ProfileNum, description.ButtonNum,
                         SoundnessLevel::WholeConfiguration);
}

}  // namespace caspel
