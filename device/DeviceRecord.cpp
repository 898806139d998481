/*
 * Builds and keeps the state of one mouse from what a store object reads out of the model's files.
 * Creation runs in a fixed order: the description first, because its counts size the image, the
 * page count and both flag vectors, then the working file into the image. Without a store the
 * counts stay 0 and no file is loaded or saved. Loading or saving the working file also refreshes
 * WorkingAsKnown, but only when it succeeded.
 */
#include "DeviceRecord.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "DiagnosticDumps.h"
#include "WideText.h"

namespace orvane {

namespace {

// Page and segment numbers travel as one byte, and a description that claims
// more than that is damaged; such a description is treated as unreadable.
constexpr int kMaxCount = 255;
// The store's reasons are a few words; longer ones are cut.
constexpr int kReasonCapacity = 256;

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
    // Sized before the load below, because the store gets only a bare pointer to fill and no
    // length.
    record->Image.assign(ImageSize(record->m_profileNum, record->m_buttonNum), 0);
    record->WorkingFileAtStart = record->LoadProfile(kWorkingFile);
    record->DeviceID.Set({vendorId, productId});
    record->PageCount = record->Layout().PageCount();
    record->ChangeFlags.assign(size_t(record->PageCount), 0);
    record->UnwrittenPages.assign(size_t(record->PageCount), 0);
    if (dumps.debugMode) DiagnosticDumps(dumps).RemoveStale(*record);
    return record;
}

void DeviceRecord::LoadDescription() {
    const int fixedRead = Store->LoadDeviceInfo(reinterpret_cast<DeviceDescription*>(m_description.data()),
                                                int(m_description.size()));
    // A copy, not a reference: the block it comes from is zeroed or resized further down.
    const DeviceDescription fixed = Description();
    // The product is reached only after both factors passed as 0 to 255, so it cannot overflow.
    // With 5 profiles, 51 pages make 5 * 51 + 1 = 256 and pass; 52 make 261 and are refused.
    const bool sane = Sane(fixed.ProfileNum) && Sane(fixed.PageNum) && Sane(fixed.ButtonNum) &&
                      Sane(fixed.InterfaceNum) && Sane(fixed.ComponentNum) &&
                      fixed.PageNum * fixed.ProfileNum + 1 <= kMaxCount + 1;
    if (!sane) {
        // The counts in the record stay 0 and the loaded flag stays false, so DescriptionUsable
        // refuses the model while Create can still go on.
        std::fill(m_description.begin(), m_description.end(), 0);
        return;
    }
    m_description.assign(DescriptionBlockSize(fixed.InterfaceNum, fixed.ComponentNum, fixed.ButtonNum), 0);
    std::memcpy(m_description.data(), &fixed, sizeof fixed);
    PlaceDescriptionLists(m_description.data());
    const int fullRead = Store->LoadDeviceInfo(reinterpret_cast<DeviceDescription*>(m_description.data()),
                                               int(m_description.size()));
    // A failed read does not stop the counts from being taken over below; only this flag records
    // it.
    m_descriptionLoaded = fixedRead != 0 && fullRead != 0;
    // the counts stay those the block was sized for, whatever the second read says
    auto* full = reinterpret_cast<DeviceDescription*>(m_description.data());
    full->ProfileNum = fixed.ProfileNum;
    full->PageNum = fixed.PageNum;
    full->ButtonNum = fixed.ButtonNum;
    full->InterfaceNum = fixed.InterfaceNum;
    full->ComponentNum = fixed.ComponentNum;
    // The second read may have overwritten the list addresses too, so they are derived again from
    // the restored counts.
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

bool DeviceRecord::DescriptionUsable() const {
    return m_descriptionLoaded && m_profileNum >= 1 && m_profileNum <= kMaxProfiles && m_buttonNum >= 1;
}

std::filesystem::path DeviceRecord::FilePath(std::u16string_view fileName) const {
    char folder[32];
    std::snprintf(folder, sizeof folder, "Database/VID%.4x_PID%.4x", unsigned(VendorID), unsigned(ProductID));
    return std::filesystem::path(folder) / Utf8FromWide(fileName);
}

ProfileLoad DeviceRecord::CheckProfile(std::u16string_view fileName) const {
    return JudgeProfile(fileName, nullptr);
}

ProfileLoad DeviceRecord::LoadProfile(std::u16string_view fileName) {
    ProfileLoad load = JudgeProfile(fileName, Image.data());
    if (load && fileName == kWorkingFile) WorkingAsKnown = Image;
    return load;
}

ProfileLoad DeviceRecord::JudgeProfile(std::u16string_view fileName, uint8_t* image) const {
    ProfileLoad load;
    load.path = FilePath(fileName).string();
    if (!Store) return load;
    const std::u16string name(fileName);
    char16_t reason[kReasonCapacity] = {};
    const int sound =
        image ? Store->LoadSoundPelmarProfile(&Description(), image, name.c_str(), reason, kReasonCapacity)
              : Store->CheckPelmarProfile(&Description(), name.c_str(), reason, kReasonCapacity);
    if (sound != 0) {
        load.outcome = ProfileLoad::kLoaded;
        return load;
    }
    load.reason = Utf8FromWide(reason);
    std::error_code failed;
    // The link itself is examined, so a dangling link counts as present and the file as damaged.
    // So does a query that fails for a reason other than not found, such as a folder that may not
    // be searched.
    const bool present =
        std::filesystem::symlink_status(load.path, failed).type() != std::filesystem::file_type::not_found;
    load.outcome = present ? ProfileLoad::kDamaged : ProfileLoad::kMissing;
    return load;
}

ProfileLoad DeviceRecord::StartOverFromTemplate() {
    std::fill(Image.begin(), Image.end(), 0);
    // Set before the load because a failed one leaves the image alone, and the header then still
    // names the model. WorkingAsKnown is untouched, since the template is not the working file.
    DeviceHeaderOf(Image.data())->VendorID = VendorID;
    DeviceHeaderOf(Image.data())->ProductID = ProductID;
    return LoadProfile(kDefaultFile);
}

bool DeviceRecord::SaveProfile(std::u16string_view fileName) {
    if (!Store) return false;
    const std::u16string name(fileName);
    const bool saved = Store->SavePelmarProfile(&Description(), Image.data(), name.c_str()) != 0;
    if (saved && fileName == kWorkingFile) WorkingAsKnown = Image;
    return saved;
}

void DeviceRecord::EnsureReferenceImage() {
    // An existing reference is kept even after SaveProfile has changed the working file;
    // DiscardReferenceImage must come first for a fresh reading.
    if (ReferenceImage) return;
    ReferenceImage.emplace(Image.size(), 0);
    LoadInto(*ReferenceImage, kWorkingFile);
}

void DeviceRecord::SetAllChangeFlags() { std::fill(ChangeFlags.begin(), ChangeFlags.end(), 1); }

void DeviceRecord::KeepFlaggedPagesUnwritten() {
    UnwrittenPages.resize(ChangeFlags.size(), 0);
    // Or-ing keeps earlier marks: a page already marked 1 and not flagged now stays 1.
    for (size_t k = 0; k < ChangeFlags.size(); ++k) UnwrittenPages[k] |= ChangeFlags[k];
}

}  // namespace orvane
