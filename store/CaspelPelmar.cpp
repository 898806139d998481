/*
 * Each operation checks its pointers, builds a path inside the device folder and hands it to the
 * store's reading, saving or listing functions, turning the outcome into an int. Loads and checks
 * find the folder from the vendor and product identifiers kept in Library(), while saves and
 * listings take them from the image's own header. Loads, checks and the product page share
 * m_document, so each may replace what the one before left there. Checking and sound loading go
 * through the same judging step, and the sound load then reads the image from the document just
 * judged.
 */
#include "CaspelPelmar.h"

#include <algorithm>

#include "DeviceInfoFile.h"
#include "FolderListing.h"
#include "LibraryState.h"
#include "ProductInfoFile.h"
#include "ProfileFile.h"
#include "ProfileSoundness.h"
#include "StorePaths.h"
#include "WideText.h"

namespace caspel {
namespace {

// Path of a bare file name inside a device folder; nothing when the name would
// lead elsewhere.
std::optional<std::string> FilePathIn(const std::string& folder, const char16_t* fileName) {
    const std::u16string name = orvane::WideFromTerminated(fileName);
    if (!IsBareFileName(name)) return std::nullopt;
    return folder + "/" + orvane::Utf8FromWide(name);
}

// The same inside the device folder of the identifiers; nothing also when the
// current directory cannot be read.
std::optional<std::string> DeviceFilePath(uint16_t vendorId, uint16_t productId, const char16_t* fileName) {
    auto folder = DeviceFolder(vendorId, productId);
    if (!folder) return std::nullopt;
    return FilePathIn(*folder, fileName);
}

// Runs the operation and turns an exception into 0, the same value the operations give for an
// ordinary failure. Where the caller needs to know more, the lambda writes to a captured variable
// instead.
template <typename Operation>
int Guarded(Operation operation) {
    try {
        return operation();
    } catch (...) {
        return 0;
    }
}

// Copies `text` into the caller's buffer of `capacity` characters, cut to fit.
void CopyReason(const std::string& text, char16_t* reason, int capacity) {
    // A capacity of 0 must stop here, because capacity - 1 would turn into a huge size_t below.
    if (!reason || capacity <= 0) return;
    const std::u16string wide = orvane::WideFromUtf8(text);
    // One place is kept for the terminator: with capacity 10, a text of 27 characters is cut to 9,
    // and an empty text leaves just the terminator.
    const size_t n = std::min(wide.size(), size_t(capacity - 1));
    std::copy_n(wide.begin(), n, reason);
    reason[n] = u'\0';
}

}  // namespace

int CaspelPelmar::LoadPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                                    const char16_t* fileName) {
    return Guarded([&] {
        if (!description || !image) return 0;
        const auto path = DeviceFilePath(Library().vendorId, Library().productId, fileName);
        return path ? LoadProfile(m_document, *path, *description, image) : 0;
    });
}

int CaspelPelmar::SavePelmarProfile(const orvane::DeviceDescription* description, const uint8_t* image,
                                    const char16_t* fileName) {
    return Guarded([&] {
        if (!description || !image) return 0;
        // The image names its own device, so it is saved to that device's folder even when
        // Library() holds other identifiers.
        const orvane::DeviceHeader& header = *orvane::DeviceHeaderOf(image);
        const auto folder = DeviceFolder(header.VendorID, header.ProductID);
        if (!folder) return 0;
        const auto path = FilePathIn(*folder, fileName);
        const auto templatePath = FilePathIn(*folder, u"__default.xml");
        return path && templatePath
                   ? Library().profileTemplate.Save(*templatePath, *path, *description, image)
                   : 0;
    });
}

std::string CaspelPelmar::LoadJudgedProfile(const orvane::DeviceDescription* description,
                                            const char16_t* fileName) {
    // Set before any work so that an exception leaves a reason behind; an empty text would count
    // as sound.
    std::string damage = "the store could not check it";
    Guarded([&] {
        const auto path = DeviceFilePath(Library().vendorId, Library().productId, fileName);
        if (!description)
            damage = "no model description was given";
        else if (!path)
            damage = "the name is no bare file name of the device folder";
        else
            damage = ProfileFileDamage(m_document, *path, *description);
        // The verdict travels in damage, so this value is ignored.
        return 0;
    });
    return damage;
}

int CaspelPelmar::CheckPelmarProfile(const orvane::DeviceDescription* description, const char16_t* fileName,
                                     char16_t* reason, int capacity) {
    const std::string damage = LoadJudgedProfile(description, fileName);
    CopyReason(damage, reason, capacity);
    return damage.empty() ? 1 : 0;
}

int CaspelPelmar::LoadSoundPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                                         const char16_t* fileName, char16_t* reason, int capacity) {
    std::string damage = image ? LoadJudgedProfile(description, fileName) : "no image was given";
    // the document judged sound is the one read: the file is read once
    if (damage.empty() &&
        !Guarded([&] { return ReadProfile(m_document.RootElement(), *description, image); }))
        damage = "the store could not read it";
    // Also runs on success, when the empty damage clears whatever the caller's buffer held.
    CopyReason(damage, reason, capacity);
    return damage.empty() ? 1 : 0;
}

int CaspelPelmar::LoadDeviceInfo(orvane::DeviceDescription* description, int size) {
    return Guarded([&] {
        // Rejecting negative sizes here keeps the size_t conversion below from making them
        // enormous.
        if (!description || size <= 0) return 0;
        const auto path = DeviceFilePath(Library().vendorId, Library().productId, u"__DeviceInfo.xml");
        return path
                   ? LoadDescription(m_document, *path, reinterpret_cast<uint8_t*>(description), size_t(size))
                   : 0;
    });
}

// Has its own try block because a failure must also end the list: the first slot is zeroed, so the
// caller finds no names. The result is 1 either way.
int CaspelPelmar::ListDeviceFolder(const uint8_t* image, const char* extension, char16_t* names, int slots) {
    try {
        std::optional<std::string> folder;
        if (image)
            folder = DeviceFolder(orvane::DeviceHeaderOf(image)->VendorID,
                                  orvane::DeviceHeaderOf(image)->ProductID);
        ListFolder(folder.value_or(std::string()), extension, names, slots);
    } catch (...) {
        if (names && slots > 0) names[0] = u'\0';
    }
    return 1;
}

int CaspelPelmar::GetAllProfileName(const uint8_t* image, char16_t* names, int slots) {
    return ListDeviceFolder(image, ".xml", names, slots);
}

int CaspelPelmar::GetAllFirmwareName(const uint8_t* image, char16_t* names, int slots) {
    return ListDeviceFolder(image, ".fwm", names, slots);
}

int CaspelPelmar::GetAllBitmapFileName(const uint8_t* image, char16_t* names, int slots) {
    return ListDeviceFolder(image, ".bmp", names, slots);
}

int CaspelPelmar::SavePelmarInfo(uint8_t*) { return 1; }

// The result is 0 whether or not the page was updated, so it tells the caller nothing; a null info
// or an unknown base folder leaves the page alone.
int CaspelPelmar::WriteProductInfo(const orvane::ProductInfo* info) {
    Guarded([&] {
        const auto base = BaseFolder();
        if (info && base) UpdateProductInfo(m_document, *base + "/Help/About/file.xml", *info);
        return 0;
    });
    return 0;
}

}  // namespace caspel
