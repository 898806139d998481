/*
 * Answers the store's operations from a map of images, so that code using a store can be tested
 * without profile files. All objects made by the factory work on the Files last given to
 * FactoryFor: what one saves, another can load, and the test reads there what was asked. A check
 * consults the damaged names before the images, and the sound load copies an image only after that
 * check has passed.
 */
#include "FakePelmar.h"

#include <algorithm>
#include <cstring>

namespace orvane::test {

namespace {

// The factory is a plain function and cannot carry a reference, so the files are passed through
// this pointer. A later FactoryFor redirects factories handed out earlier as well.
FakePelmar::Files* g_factoryFiles = nullptr;

extern "C" Pelmar* CreateFake(uint16_t, uint16_t) { return new FakePelmar(*g_factoryFiles); }

}  // namespace

CreatePelmarFn FakePelmar::FactoryFor(Files& files) {
    g_factoryFiles = &files;
    return CreateFake;
}

int FakePelmar::LoadPelmarProfile(const DeviceDescription* description, uint8_t* image,
                                  const char16_t* fileName) {
    m_files.reads.emplace_back(fileName);
    const auto it = m_files.images.find(fileName);
    if (it == m_files.images.end()) return 0;
    const size_t size = ImageSize(m_files.model.profileNum, description->ButtonNum);
    // Copies the shorter of the two lengths, so a short image leaves the rest of the caller's
    // bytes as they were.
    std::memcpy(image, it->second.data(), std::min(size, it->second.size()));
    return 1;
}

int FakePelmar::CheckPelmarProfile(const DeviceDescription*, const char16_t* fileName, char16_t* reason,
                                   int capacity) {
    m_files.reads.emplace_back(fileName);
    std::string why;
    if (const auto it = m_files.damaged.find(fileName); it != m_files.damaged.end())
        why = it->second;
    else if (!m_files.images.contains(fileName))
        why = "the file does not exist";
    const std::u16string wide(why.begin(), why.end());
    // One place is kept for the ending zero: a capacity of 8 takes up to 7 characters, and 0
    // writes nothing.
    const size_t n = std::min(wide.size(), size_t(std::max(capacity - 1, 0)));
    if (capacity > 0) {
        std::copy_n(wide.begin(), n, reason);
        reason[n] = u'\0';
    }
    return why.empty() ? 1 : 0;
}

int FakePelmar::LoadSoundPelmarProfile(const DeviceDescription* description, uint8_t* image,
                                       const char16_t* fileName, char16_t* reason, int capacity) {
    // The check records the reading, so it counts once, and its success means that the image
    // exists for the find below.
    if (!CheckPelmarProfile(description, fileName, reason, capacity)) return 0;
    const auto it = m_files.images.find(fileName);
    const size_t size = ImageSize(m_files.model.profileNum, description->ButtonNum);
    std::memcpy(image, it->second.data(), std::min(size, it->second.size()));
    return 1;
}

int FakePelmar::SavePelmarProfile(const DeviceDescription* description, const uint8_t* image,
                                  const char16_t* fileName) {
    ++m_files.saves;
    // A saved file is whole again, whatever damage was set for it.
    m_files.damaged.erase(fileName);
    const size_t size = ImageSize(m_files.model.profileNum, description->ButtonNum);
    m_files.images[fileName].assign(image, image + size);
    return 1;
}

int FakePelmar::LoadDeviceInfo(DeviceDescription* description, int size) {
    m_files.deviceInfoSizes.push_back(size);
    const char16_t name[] = u"Test Mouse";
    std::memcpy(description->Name, name, sizeof name);
    description->ProfileNum = m_files.model.profileNum;
    description->PageNum = m_files.model.pageNum;
    description->ButtonNum = m_files.model.buttonNum;
    description->InterfaceNum = 1;
    description->ComponentNum = 1;
    description->fwVendorID = m_files.model.loaderVendor;
    description->fwProductID = m_files.model.loaderProduct;
    // The records behind the description are filled only when the given size reaches beyond it.
    if (size > int(sizeof(DeviceDescription))) {
        const char16_t type[] = u"Mouse";
        std::memcpy(Interfaces(*description)[0].Type, type, sizeof type);
        if (m_files.model.buttonNum > 0)
            std::memcpy(Buttons(*description)[m_files.model.buttonNum - 1].Type, type, sizeof type);
    }
    return 1;
}

std::vector<uint8_t> PatternImage(const FakePelmar::Model& model, uint8_t seed) {
    std::vector<uint8_t> image(ImageSize(model.profileNum, model.buttonNum));
    // The last term shifts the pattern, which would otherwise repeat every 256 bytes: byte 256 is
    // seed + 1, not seed.
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(seed + i * 7 + i / 251);
    DeviceHeader* header = DeviceHeaderOf(image.data());
    header->VendorID = 0x1209;
    header->ProductID = 0x0001;
    return image;
}

}  // namespace orvane::test
