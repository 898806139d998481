/*
 * Fills a caller's device description block from an XML file. The fixed fields are stored first,
 * because the list counts are then read back from the block to limit how many interfaces,
 * components and buttons are filled. Tables pair attribute names with field offsets, and
 * StoreAttributes applies them to the fixed part and to list entries alike. The lists lie at
 * addresses the caller has already put in the block, and ListFiller checks each entry's range
 * before writing to it.
 */
#include "DeviceInfoFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "NumberText.h"
#include "WideText.h"

namespace caspel {
namespace {

using orvane::ButtonDesc;
using orvane::ComponentDesc;
using orvane::DeviceDescription;
using orvane::InterfaceDesc;

// One numeric field: the attribute that supplies it, its byte offset in the record and its width
// in bytes. The offset and width must match the record's layout, since values are stored by raw
// address.
struct NumberAttribute {
    const char* name;
    size_t offset;
    size_t width;
};

constexpr NumberAttribute kFixedNumbers[] = {
    {"ProfileNum", offsetof(DeviceDescription, ProfileNum), 4},
    {"PageNum", offsetof(DeviceDescription, PageNum), 4},
    {"ButtonNum", offsetof(DeviceDescription, ButtonNum), 4},
    {"InterfaceNum", offsetof(DeviceDescription, InterfaceNum), 4},
    {"ComponentNum", offsetof(DeviceDescription, ComponentNum), 4},
    {"MaxDPI", offsetof(DeviceDescription, MaxDPI), 4},
    {"MinDPI", offsetof(DeviceDescription, MinDPI), 4},
    {"IncDPI", offsetof(DeviceDescription, IncDPI), 4},
    {"UpdateFW", offsetof(DeviceDescription, UpdateFW), 4},
    {"fwVendorID", offsetof(DeviceDescription, fwVendorID), 2},
    {"fwProductID", offsetof(DeviceDescription, fwProductID), 2},
    {"DownloadBMP", offsetof(DeviceDescription, DownloadBMP), 4},
};

// One text field. Its length is counted in char16_t units with the terminator included, so 64
// units take 128 bytes.
struct TextAttribute {
    const char* name;
    size_t offset;
    size_t chars;
};

constexpr TextAttribute kFixedTexts[] = {
    {"Name", offsetof(DeviceDescription, Name), 64},
    {"Type", offsetof(DeviceDescription, Type), 16},
};

// Stores a text cut to its field; goes through a local copy since fields of the
// caller's block need not be aligned.
void StoreText(uint8_t* at, size_t chars, const std::string& utf8) {
    // Must hold the longest text field in the tables, which is 64 units; a longer field added
    // there needs a larger buffer here.
    char16_t field[64];
    orvane::CopyToField(orvane::WideFromUtf8(utf8), field, chars);
    // Only the text and its terminator are copied, so the units after them in the caller's field
    // keep their old content.
    std::memcpy(at, field, (std::char_traits<char16_t>::length(field) + 1) * sizeof(char16_t));
}

// Writes the attributes of `node` that the tables name into the record at `record`,
// which has room for `room` bytes.
void StoreAttributes(const CXmlNodeWrapper& node, uint8_t* record, size_t room,
                     std::span<const NumberAttribute> numbers, std::span<const TextAttribute> texts) {
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        const std::string name = node.AttributeNameAt(i);
        for (const auto& n : numbers) {
            // A field is stored whole or not at all. The caller's block may be shorter than the
            // full record, and a field that would cross its end is skipped while earlier ones are
            // still filled.
            if (name == n.name && n.offset + n.width <= room) {
                StoreNumber(record + n.offset, n.width, ReadHexNumber(node.AttributeValueAt(i)));
            }
        }
        for (const auto& t : texts) {
            if (name == t.name && t.offset + t.chars * sizeof(char16_t) <= room) {
                StoreText(record + t.offset, t.chars, node.AttributeValueAt(i));
            }
        }
    }
}

// Writes list entries through addresses found in the block, each checked against the block's
// bounds first. Addresses are kept as integers because they may belong to unrelated memory, where
// comparing pointers has no dependable order.
class ListFiller {
public:
    ListFiller(uint8_t* block, size_t size) : m_block(reinterpret_cast<uintptr_t>(block)), m_size(size) {}

    // Fills up to `count` entries of `entrySize` bytes from the children of
    // `list`, starting at the address stored at `addressOffset`.
    void Fill(const CXmlNodeWrapper& list, size_t addressOffset, int count, size_t entrySize,
              std::span<const NumberAttribute> numbers, std::span<const TextAttribute> texts) const {
        uintptr_t first;
        std::memcpy(&first, reinterpret_cast<const uint8_t*>(m_block) + addressOffset, sizeof first);
        // The smaller number wins: a count of 5 with 3 children fills 3 entries. A count of 0 or
        // below fills none. Comments count as children too; one takes up an entry and leaves it
        // unchanged, as it has no attributes.
        const int entries = std::min(count, list.ChildCount());
        const bool inBlock = first >= m_block && first < m_block + m_size;
        for (int i = 0; i < entries; ++i) {
            const uintptr_t entry = first + uintptr_t(i) * entrySize;
            // Filling stops at the first entry that does not fit; the entries before it stay
            // written, and the caller is not told.
            if (!(inBlock ? InsideLists(entry, entrySize) : ClearOfBlock(entry, entrySize))) return;
            StoreAttributes(list.ChildAt(i), reinterpret_cast<uint8_t*>(entry), entrySize, numbers, texts);
        }
    }

private:
    // A list that starts in the caller's block must stay in it, after the fixed part.
    bool InsideLists(uintptr_t entry, size_t entrySize) const {
        // With a block at 1000 of 500 bytes, a 100-byte entry at 1400 ends exactly at 1500 and is
        // accepted, while one at 1450 is refused.
        return entry >= m_block + sizeof(DeviceDescription) && entry + entrySize <= m_block + m_size;
    }

    // A list elsewhere is the caller's own memory, but must not run into the block.
    bool ClearOfBlock(uintptr_t entry, size_t entrySize) const {
        // A null address means there is no list, and an end that wraps around would pass the
        // comparison below.
        if (entry == 0 || entry + entrySize < entry) return false;
        // With a block from 1000 to 1500, a 100-byte entry at 900 or at 1500 only touches it and
        // is accepted; one at 950 overlaps and is refused.
        return entry + entrySize <= m_block || entry >= m_block + m_size;
    }

    uintptr_t m_block;
    size_t m_size;
};

constexpr NumberAttribute kInterfaceNumbers[] = {{"FunNo", offsetof(InterfaceDesc, FunNo), 4}};
constexpr TextAttribute kInterfaceTexts[] = {
    {"Type", offsetof(InterfaceDesc, Type), 16},
    {"Fun", offsetof(InterfaceDesc, Fun), 32},
    {"Bitmap", offsetof(InterfaceDesc, Bitmap), 64},
};
constexpr NumberAttribute kComponentNumbers[] = {{"InterfaceNo", offsetof(ComponentDesc, InterfaceNo), 4}};
constexpr TextAttribute kComponentTexts[] = {
    {"Type", offsetof(ComponentDesc, Type), 16},
    {"Interface", offsetof(ComponentDesc, Interface), 64},
};
constexpr TextAttribute kButtonTexts[] = {
    {"Type", offsetof(ButtonDesc, Type), 16},
    {"Bitmap", offsetof(ButtonDesc, Bitmap), 64},
};

// Copies the count out bytewise, since the block need not be aligned for an int32_t.
int32_t CountAt(const uint8_t* block, size_t offset) {
    int32_t count;
    std::memcpy(&count, block + offset, sizeof count);
    return count;
}

}  // namespace

int LoadDescription(CXmlDocumentWrapper& document, const std::string& path, uint8_t* block, size_t size) {
    if (!document.LoadDocument(path)) return 0;
    // The star selects elements only, so a comment ahead of the first child of Device is passed
    // over.
    const CXmlNodeWrapper fixed = document.SelectFirst("//Device/*");
    if (!fixed.IsValid()) return 0;
    // Must come before the lists: it may replace the counts read below. A count the file does not
    // give keeps the caller's value.
    StoreAttributes(fixed, block, size, kFixedNumbers, kFixedTexts);
    // A block no larger than the fixed part is complete at this point, and the list sections are
    // not even looked for.
    if (size <= sizeof(DeviceDescription)) return 1;

    const ListFiller filler(block, size);
    const CXmlNodeWrapper interfaces = document.SelectFirst("//Device/Interface");
    // A missing section ends the load with 0, but whatever was stored before it remains in the
    // block.
    if (!interfaces.IsValid()) return 0;
    filler.Fill(interfaces, offsetof(DeviceDescription, InterfaceList),
                CountAt(block, offsetof(DeviceDescription, InterfaceNum)), sizeof(InterfaceDesc),
                kInterfaceNumbers, kInterfaceTexts);
    const CXmlNodeWrapper components = document.SelectFirst("//Device/Component");
    if (!components.IsValid()) return 0;
    filler.Fill(components, offsetof(DeviceDescription, ComponentList),
                CountAt(block, offsetof(DeviceDescription, ComponentNum)), sizeof(ComponentDesc),
                kComponentNumbers, kComponentTexts);
    const CXmlNodeWrapper buttons = document.SelectFirst("//Device/Buttons");
    if (!buttons.IsValid()) return 0;
    filler.Fill(buttons, offsetof(DeviceDescription, ButtonList),
                CountAt(block, offsetof(DeviceDescription, ButtonNum)), sizeof(ButtonDesc), {}, kButtonTexts);
    return 1;
}

}  // namespace caspel
