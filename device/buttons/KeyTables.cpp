/*
 * One key list feeds three tables of 256 elements, built at compile time: usage by virtual key,
 * virtual key by usage and name by virtual key. Lookups index them with a byte, so no range check
 * is needed. The step names chain them, from usage to virtual key to name, and then add the arrow.
 * The search by name is the exception and walks the list itself.
 */
#include "KeyTables.h"

#include <array>

#include "ButtonSteps.h"

namespace orvane {

namespace {

struct KeyEntry {
    uint8_t virtualKey;
    uint8_t usage;  // 0: a key with a name that the mouse cannot store
    std::u16string_view name;
};

// clang-format off
constexpr KeyEntry kKeys[] = {
    {0x41, 0x04, u"A"}, {0x42, 0x05, u"B"}, {0x43, 0x06, u"C"}, {0x44, 0x07, u"D"}, {0x45, 0x08, u"E"},
    {0x46, 0x09, u"F"}, {0x47, 0x0A, u"G"}, {0x48, 0x0B, u"H"}, {0x49, 0x0C, u"I"}, {0x4A, 0x0D, u"J"},
    {0x4B, 0x0E, u"K"}, {0x4C, 0x0F, u"L"}, {0x4D, 0x10, u"M"}, {0x4E, 0x11, u"N"}, {0x4F, 0x12, u"O"},
    {0x50, 0x13, u"P"}, {0x51, 0x14, u"Q"}, {0x52, 0x15, u"R"}, {0x53, 0x16, u"S"}, {0x54, 0x17, u"T"},
    {0x55, 0x18, u"U"}, {0x56, 0x19, u"V"}, {0x57, 0x1A, u"W"}, {0x58, 0x1B, u"X"}, {0x59, 0x1C, u"Y"},
    {0x5A, 0x1D, u"Z"},

    {0x31, 0x1E, u"1"}, {0x32, 0x1F, u"2"}, {0x33, 0x20, u"3"}, {0x34, 0x21, u"4"}, {0x35, 0x22, u"5"},
    {0x36, 0x23, u"6"}, {0x37, 0x24, u"7"}, {0x38, 0x25, u"8"}, {0x39, 0x26, u"9"}, {0x30, 0x27, u"0"},

    {0x70, 0x3A, u"F1"}, {0x71, 0x3B, u"F2"}, {0x72, 0x3C, u"F3"},  {0x73, 0x3D, u"F4"},
    {0x74, 0x3E, u"F5"}, {0x75, 0x3F, u"F6"}, {0x76, 0x40, u"F7"},  {0x77, 0x41, u"F8"},
    {0x78, 0x42, u"F9"}, {0x79, 0x43, u"F10"}, {0x7A, 0x44, u"F11"}, {0x7B, 0x45, u"F12"},

    {0x61, 0x59, u"1(num)"}, {0x62, 0x5A, u"2(num)"}, {0x63, 0x5B, u"3(num)"}, {0x64, 0x5C, u"4(num)"},
    {0x65, 0x5D, u"5(num)"}, {0x66, 0x5E, u"6(num)"}, {0x67, 0x5F, u"7(num)"}, {0x68, 0x60, u"8(num)"},
    {0x69, 0x61, u"9(num)"}, {0x60, 0x62, u"0(num)"},

    {0x08, 0x2A, u"Bck"},    {0x09, 0x2B, u"Tab"},    {0x0C, 0x00, u"Clr"},    {0x0D, 0x28, u"Ret"},
    {0x13, 0x48, u"Pause"},  {0x14, 0x39, u"CapLK"},  {0x1B, 0x29, u"Esc"},    {0x20, 0x2C, u"Spc"},
    {0x21, 0x4B, u"PgUp"},   {0x22, 0x4E, u"PgDn"},   {0x23, 0x4D, u"End"},    {0x24, 0x4A, u"Home"},
    {0x25, 0x50, u"Lft"},    {0x26, 0x52, u"Up"},     {0x27, 0x4F, u"Rht"},    {0x28, 0x51, u"Down"},
    {0x2C, 0x46, u"PrtScr"}, {0x2D, 0x49, u"Ins"},    {0x2E, 0x4C, u"Del"},    {0x6A, 0x55, u"*(num)"},
    {0x6B, 0x57, u"+(num)"}, {0x6D, 0x56, u"-(num)"}, {0x6E, 0x63, u".(num)"}, {0x6F, 0x54, u"/(num)"},
    {0x90, 0x53, u"Num"},    {0x91, 0x47, u"ScrLK"},  {0xA0, 0xE1, u"LShft"},  {0xA1, 0xE5, u"RShft"},
    {0xA2, 0xE0, u"LCtrl"},  {0xA3, 0xE4, u"RCtrl"},  {0xA4, 0xE2, u"LAlt"},   {0xA5, 0xE6, u"RAlt"},
    {0xBA, 0x33, u";"},      {0xBB, 0x2E, u"="},      {0xBC, 0x36, u","},      {0xBD, 0x2D, u"-"},
    {0xBE, 0x37, u"."},      {0xBF, 0x38, u"/"},      {0xC0, 0x35, u"`"},      {0xDB, 0x2F, u"["},
    {0xDC, 0x31, u"\\"},     {0xDD, 0x30, u"]"},      {0xDE, 0x34, u"'"},

    {kTimerStepKey, kTimerStepKey, u"<tm>"},
};
// clang-format on

constexpr uint8_t kKeypadEnterUsage = 0x58;
constexpr uint8_t kEnterKey = 0x0D;

// Codes absent from the list keep 0, the same answer as for a listed key with usage 0 such as
// 0x0C. Each virtual key needs a single row, since a later row would overwrite an earlier one.
constexpr std::array<uint8_t, 256> kUsageByVirtualKey = [] {
    std::array<uint8_t, 256> t{};
    for (const KeyEntry& k : kKeys) t[k.virtualKey] = k.usage;
    return t;
}();

// Rows with usage 0 are skipped. Otherwise slot 0 would hold 0x0C, and an empty step would read as
// the "Clr" key instead of as no key.
constexpr std::array<uint8_t, 256> kVirtualKeyByUsage = [] {
    std::array<uint8_t, 256> t{};
    for (const KeyEntry& k : kKeys)
        if (k.usage != 0) t[k.usage] = k.virtualKey;
    // Set here and not by a second row for 0x0D in the list, because that row would also replace
    // the usage 0x28 under which Enter is stored.
    t[kKeypadEnterUsage] = kEnterKey;
    return t;
}();

constexpr std::array<std::u16string_view, 256> kNameByVirtualKey = [] {
    std::array<std::u16string_view, 256> t{};
    for (const KeyEntry& k : kKeys) t[k.virtualKey] = k.name;
    return t;
}();

// The test for an empty name keeps an unknown code from showing as an arrow alone.
std::u16string NameWithArrow(uint8_t virtualKey, char16_t arrow) {
    std::u16string name(BaseName(virtualKey));
    if (!name.empty() && virtualKey != kTimerStepKey) name += arrow;
    return name;
}

// Folds A-Z only. Narrowing to char loses nothing for the key names, which are all ASCII.
char AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : char(c); }

bool SameNameIgnoringCase(std::u16string_view name, std::string_view wanted) {
    // The lengths must match before the loop, which indexes both strings by one counter. It also
    // keeps "F1" from matching "F10".
    if (name.size() != wanted.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (AsciiLower(name[i]) != AsciiLower(char16_t(uint8_t(wanted[i])))) return false;
    return true;
}

}  // namespace

uint8_t HidUsageOfVirtualKey(uint8_t virtualKey) { return kUsageByVirtualKey[virtualKey]; }

uint8_t VirtualKeyOfHidUsage(uint8_t usage) { return kVirtualKeyByUsage[usage]; }

std::u16string_view BaseName(uint8_t virtualKey) { return kNameByVirtualKey[virtualKey]; }

std::u16string MakeName(uint8_t virtualKey) { return NameWithArrow(virtualKey, u'\u2193'); }

std::u16string BreakName(uint8_t virtualKey) { return NameWithArrow(virtualKey, u'\u2191'); }

// A step with UsageID 0x04 and the make bit set goes to virtual key 0x41 and gives "A" with the
// downward arrow. A usage no key has goes to virtual key 0, which has no name, so the result is
// empty.
std::u16string StepKeyName(const UsageRecord& step) {
    const uint8_t virtualKey = VirtualKeyOfHidUsage(step.UsageID);
    return (step.Usage & kMakeBit) ? MakeName(virtualKey) : BreakName(virtualKey);
}

// The result can be a key the mouse cannot store: "clr" gives 0x0C, whose usage is 0. A caller
// that wants to store the key has to check HidUsageOfVirtualKey as well.
std::optional<uint8_t> VirtualKeyByName(std::string_view name) {
    for (const KeyEntry& k : kKeys)
        if (SameNameIgnoringCase(k.name, name)) return k.virtualKey;
    return std::nullopt;
}

}  // namespace orvane
