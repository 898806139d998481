#pragma once

#include <map>
#include <string>
#include <vector>

#include "OrvaneRecords.h"

namespace orvane::test {

// A store object that keeps profile files as images in memory and describes a
// model by its three counts. It records the size of every LoadDeviceInfo call.
class FakePelmar : public Pelmar {
public:
    struct Model {
        int profileNum = 5;
        int pageNum = 2;
        int buttonNum = 10;
        uint16_t loaderVendor = 0x1209;
        uint16_t loaderProduct = 0x0002;
    };
    // What the files hold and what the object saw; shared so a test keeps it
    // after the record has deleted the object.
    struct Files {
        Model model;
        std::map<std::u16string, std::vector<uint8_t>> images;
        // files that exist but are damaged, with the store's reason
        std::map<std::u16string, std::string> damaged;
        std::vector<int> deviceInfoSizes;
        // every profile file the object read, once per reading
        std::vector<std::u16string> reads;
        int saves = 0;
        bool deleted = false;
    };

    explicit FakePelmar(Files& files) : m_files(files) {}
    ~FakePelmar() override { m_files.deleted = true; }

    int LoadPelmarProfile(const DeviceDescription* description, uint8_t* image,
                          const char16_t* fileName) override;
    int SavePelmarProfile(const DeviceDescription* description, const uint8_t* image,
                          const char16_t* fileName) override;
    int LoadDeviceInfo(DeviceDescription* description, int size) override;
    int GetAllProfileName(const uint8_t*, char16_t*, int) override { return 0; }
    int GetAllFirmwareName(const uint8_t*, char16_t*, int) override { return 0; }
    int GetAllBitmapFileName(const uint8_t*, char16_t*, int) override { return 0; }
    int SavePelmarInfo(uint8_t*) override { return 0; }
    int WriteProductInfo(const ProductInfo*) override { return 0; }
    int CheckPelmarProfile(const DeviceDescription* description, const char16_t* fileName, char16_t* reason,
                           int capacity) override;
    int LoadSoundPelmarProfile(const DeviceDescription* description, uint8_t* image, const char16_t* fileName,
                               char16_t* reason, int capacity) override;

    // Makes CreatePelmarClassInstance-shaped factories hand out objects over `files`.
    static CreatePelmarFn FactoryFor(Files& files);

private:
    Files& m_files;
};

// An image for a model with every record filled from `seed`, so pages differ
// from zero and from each other.
std::vector<uint8_t> PatternImage(const FakePelmar::Model& model, uint8_t seed);

}  // namespace orvane::test
