#include "DeviceRecord.h"

#include <algorithm>
#include <string>

#include "DiagnosticDumps.h"

namespace orvane {

namespace {

// Page and segment numbers travel as one byte, and a description that claims
// more than that is damaged; such a description is treated as unreadable.
constexpr int kMaxCount = 255;

bool Sane(int count) { return count >= 0 && count <= kMaxCount; }

}  // namespace

std::unique_ptr<DeviceRecord> DeviceRecord::Create(CreatePelmarFn createPelmar, uint16_t vendorId,
                                                   uint16_t productId, const DumpSettings& dumps) {
    std::unique_ptr<DeviceRecord> record(new DeviceRecord);
    record->VendorID = vendorId;
    record->ProductID = productId;
    if (createPelmar) record->Store.reset(createPelmar(vendorId, productId));
    if (record->Store) {
        record->LoadDescription();
        record->LoaderVendorID = record->Description().fwVendorID;
        record->LoaderProductID = record->Description().fwProductID;
    }
    record->Image.assign(ImageSize(record->m_profileNum, record->m_buttonNum), 0);
    record->LoadProfile(kWorkingFile);
    record->DeviceID.Set({vendorId, productId});
    record->PageCount = record->Layout().PageCount();
    record->ChangeFlags.assign(size_t(record->PageCount), 0);
    if (dumps.debugMode) DiagnosticDumps(dumps).RemoveStale(*record);
    return record;
}

void DeviceRecord::LoadDescription() {
    Store->LoadDeviceInfo(reinterpret_cast<DeviceDescription*>(m_description.data()),
                          int(m_description.size()));
    const DeviceDescription fixed = Description();
    const bool sane = Sane(fixed.ProfileNum) && Sane(fixed.PageNum) && Sane(fixed.ButtonNum) &&
                      Sane(fixed.InterfaceNum) && Sane(fixed.ComponentNum) &&
                      fixed.PageNum * fixed.ProfileNum + 1 <= kMaxCount + 1;
    if (!sane) {
        std::fill(m_description.begin(), m_description.end(), 0);
        return;
    }
    m_description.assign(DescriptionBlockSize(fixed.InterfaceNum, fixed.ComponentNum, fixed.ButtonNum), 0);
    std::memcpy(m_description.data(), &fixed, sizeof fixed);
    PlaceDescriptionLists(m_description.data());
    Store->LoadDeviceInfo(reinterpret_cast<DeviceDescription*>(m_description.data()),
                          int(m_description.size()));
    // the counts stay those the block was sized for, whatever the second read says
    auto* full = reinterpret_cast<DeviceDescription*>(m_description.data());
    full->ProfileNum = fixed.ProfileNum;
    full->PageNum = fixed.PageNum;
    full->ButtonNum = fixed.ButtonNum;
    full->InterfaceNum = fixed.InterfaceNum;
    full->ComponentNum = fixed.ComponentNum;
    PlaceDescriptionLists(m_description.data());
    m_profileNum = fixed.ProfileNum;
    m_pageNum = fixed.PageNum;
    m_buttonNum = fixed.ButtonNum;
}

const DeviceDescription& DeviceRecord::Description() const {
    return *reinterpret_cast<const DeviceDescription*>(m_description.data());
}

bool DeviceRecord::LoadInto(std::vector<uint8_t>& image, std::u16string_view fileName) {
    if (!Store) return false;
    const std::u16string name(fileName);
    return Store->LoadPelmarProfile(&Description(), image.data(), name.c_str()) != 0;
}

bool DeviceRecord::LoadProfile(std::u16string_view fileName) {
    const bool loaded = LoadInto(Image, fileName);
    if (fileName == kWorkingFile) WorkingAsKnown = Image;
    return loaded;
}

bool DeviceRecord::SaveProfile(std::u16string_view fileName) {
    if (!Store) return false;
    const std::u16string name(fileName);
    const bool saved = Store->SavePelmarProfile(&Description(), Image.data(), name.c_str()) != 0;
    if (saved && fileName == kWorkingFile) WorkingAsKnown = Image;
    return saved;
}

void DeviceRecord::EnsureReferenceImage() {
    if (ReferenceImage) return;
    ReferenceImage.emplace(Image.size(), 0);
    LoadInto(*ReferenceImage, kWorkingFile);
}

void DeviceRecord::SetAllChangeFlags() { std::fill(ChangeFlags.begin(), ChangeFlags.end(), 1); }

}  // namespace orvane
