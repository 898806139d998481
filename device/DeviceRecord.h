#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "DeviceId.h"
#include "DumpSettings.h"
#include "OrvaneRecords.h"
#include "PageLayout.h"
#include "ProfileLoad.h"

namespace orvane {

inline constexpr std::u16string_view kWorkingFile = u"__working.xml";
inline constexpr std::u16string_view kDefaultFile = u"__default.xml";

// Everything the manager keeps about one mouse: its identifiers, the model's
// description, the configuration being edited (`Image`), the working file's
// configuration for change detection (`ReferenceImage`), the store object that
// reads and writes its files, and the per-page change flags.
class DeviceRecord {
public:
    // Makes the record the way the main window does at start: a store object
    // from `createPelmar` (may be null), the description read in two calls, the
    // image loaded from the working file, DeviceID set, change flags allocated.
    // In debug mode the mouse's stale diagnostic files are removed.
    static std::unique_ptr<DeviceRecord> Create(CreatePelmarFn createPelmar, uint16_t vendorId,
                                                uint16_t productId, const DumpSettings& dumps);

    DeviceRecord(const DeviceRecord&) = delete;
    DeviceRecord& operator=(const DeviceRecord&) = delete;

    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
    uint16_t LoaderVendorID = 0;
    uint16_t LoaderProductID = 0;
    int PageCount = 0;
    // One entry per page; undefined until DetectChanges or SetAllChangeFlags.
    std::vector<uint8_t> ChangeFlags;
    // One entry per page, 1 = a change of the page never reached the mouse (a
    // write cut off, or no mouse to write to), although the working file may
    // already hold it: change detection flags such pages again.
    std::vector<uint8_t> UnwrittenPages;
    DeviceId DeviceID;
    std::unique_ptr<Pelmar> Store;
    std::vector<uint8_t> Image;
    std::optional<std::vector<uint8_t>> ReferenceImage;
    // How the working file loaded when the record was made.
    ProfileLoad WorkingFileAtStart;
    // The working file's configuration as this record last loaded or saved
    // it: what Image started from, so that a profile another program wrote
    // into the working file since (the follower putting in a library
    // profile) can be told from the user's own edits (TakeOutsideWrites).
    std::vector<uint8_t> WorkingAsKnown;

    // The model's own identifiers (not the loader's): the name of the mouse's lock.
    DeviceAddress Model() const { return {VendorID, ProductID}; }
    // The fixed part; its list addresses point into this record's own block.
    const DeviceDescription& Description() const;
    const uint8_t* DescriptionBlock() const { return m_description.data(); }

    // Counts as the record uses them: those of the description when they are
    // sane, otherwise 0.
    int ProfileNum() const { return m_profileNum; }
    int PageNum() const { return m_pageNum; }
    int ButtonNum() const { return m_buttonNum; }
    PageLayout Layout() const { return PageLayout(m_profileNum, m_pageNum, m_buttonNum); }

    // Whether the description loaded whole and gives the window what it needs:
    // 1 to kMaxProfiles profiles and at least one button.
    bool DescriptionUsable() const;
    // A file of the device folder, relative to the data folder (the current directory).
    std::filesystem::path FilePath(std::u16string_view fileName) const;

    // Loads a profile file of the device folder into Image when the store finds it
    // a whole configuration of the model; a missing or damaged file leaves Image as it was.
    ProfileLoad LoadProfile(std::u16string_view fileName);
    // What LoadProfile would find, without loading.
    ProfileLoad CheckProfile(std::u16string_view fileName) const;
    bool SaveProfile(std::u16string_view fileName);
    // Image becomes the model's factory configuration (the template), its
    // header naming this record's model even when the template does not load,
    // so that reading the mouse fills it in the template's form.
    ProfileLoad StartOverFromTemplate();
    // Loads the working file into ReferenceImage unless it is already there.
    void EnsureReferenceImage();
    void DiscardReferenceImage() { ReferenceImage.reset(); }
    void SetAllChangeFlags();
    // The pages flagged now never reached the mouse: the next change detection flags them again.
    void KeepFlaggedPagesUnwritten();

private:
    DeviceRecord() = default;
    void LoadDescription();
    bool LoadInto(std::vector<uint8_t>& image, std::u16string_view fileName);
    // What the store finds of a profile file of the device folder; a sound file
    // is loaded into `image` from the same reading when `image` is given.
    ProfileLoad JudgeProfile(std::u16string_view fileName, uint8_t* image) const;

    std::vector<uint8_t> m_description = std::vector<uint8_t>(sizeof(DeviceDescription));
    int m_profileNum = 0;
    int m_pageNum = 0;
    int m_buttonNum = 0;
    bool m_descriptionLoaded = false;
};

}  // namespace orvane
