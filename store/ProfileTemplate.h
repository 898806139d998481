// A model's profile template, kept parsed between saves. A save fills it from
// the image and writes it out; the file is parsed again when it has changed
// (another size, modification or change time, or inode), when another template is asked
// for, or when the image has another shape. A parsed template is filled once,
// every attribute it writes found or created, and its text kept; later saves
// only format the fields that differ from the last image into that text.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include "CXmlDocumentWrapper.h"
#include "FilledText.h"
#include "OrvaneRecords.h"
#include "ProfileFields.h"

namespace caspel {

class ProfileTemplate {
public:
    // Fills the template at `templatePath` from the image and writes it to `path`.
    // 0, with no file written, when the template cannot be loaded or a profile lacks
    // "HardWareDesc" or "Buttons"; 0 when the write fails, leaving the old file.
    int Save(const std::string& templatePath, const std::string& path,
             const orvane::DeviceDescription& description, const uint8_t* image);

    // One attribute the fill writes: the image bytes its number or text comes from.
    struct Slot {
        pugi::xml_attribute attribute;
        uint32_t offset;  // in the image
        uint8_t width;    // as the field's
        FieldFormat format;
    };

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        timespec changed{};
        bool operator==(const FileIdentity&) const;
    };

    // Parses the template and finds its slots unless the kept one still serves.
    bool Prepare(const std::string& templatePath, const orvane::DeviceDescription& description,
                 const uint8_t* image);
    void Forget();

    CXmlDocumentWrapper m_document;
    std::vector<Slot> m_slots;
    FilledText m_text;
    bool m_cut = false;             // whether saves write m_text rather than the document
    std::vector<uint8_t> m_filled;  // the image of the last fill
    std::string m_path;
    FileIdentity m_identity;
    int m_profiles = -1;
    int m_buttons = -1;
    bool m_ready = false;
};

}  // namespace caspel
