// The store's device object: profile files, the model description, folder
// listings and the product information page. Each operation loads its file into
// the one working document, except a save, which fills the library's kept
// template (see ProfileTemplate); nothing else is carried from one operation
// to the next.
// No exception leaves an operation: an unexpected failure gives result 0.
#pragma once

#include <string>

#include "CXmlDocumentWrapper.h"
#include "OrvaneRecords.h"

namespace caspel {

class CaspelPelmar final : public Pelmar {
public:
    int LoadPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                          const char16_t* fileName) override;
    int SavePelmarProfile(const orvane::DeviceDescription* description, const uint8_t* image,
                          const char16_t* fileName) override;
    int LoadDeviceInfo(orvane::DeviceDescription* description, int size) override;
    int GetAllProfileName(const uint8_t* image, char16_t* names, int slots) override;
    int GetAllFirmwareName(const uint8_t* image, char16_t* names, int slots) override;
    int GetAllBitmapFileName(const uint8_t* image, char16_t* names, int slots) override;
    int SavePelmarInfo(uint8_t* buffer) override;
    int WriteProductInfo(const orvane::ProductInfo* info) override;
    int CheckPelmarProfile(const orvane::DeviceDescription* description, const char16_t* fileName,
                           char16_t* reason, int capacity) override;
    int LoadSoundPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                               const char16_t* fileName, char16_t* reason, int capacity) override;

private:
    // Loads the profile file into the working document and judges it: empty
    // when it is a whole configuration of the model, else why not.
    std::string LoadJudgedProfile(const orvane::DeviceDescription* description, const char16_t* fileName);
    int ListDeviceFolder(const uint8_t* image, const char* extension, char16_t* names, int slots);

    CXmlDocumentWrapper m_document;
};

}  // namespace caspel
