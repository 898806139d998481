// Profile files: the fuzzed bytes are both the file that CheckPelmarProfile judges,
// LoadPelmarProfile reads and LoadSoundPelmarProfile judges and reads, and the
// template that SavePelmarProfile fills, for images of several shapes.
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "FuzzWorkspace.h"
#include "OrvaneRecords.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzWorkspace;

namespace {

struct Shape {
    int profiles;
    int buttons;
};

// The larger sample model, one of each, and an image of the device header alone.
constexpr Shape kShapes[] = {{5, 10}, {1, 1}, {0, 0}};

std::vector<uint8_t> PatternImage(const Shape& shape) {
    std::vector<uint8_t> image(ImageSize(shape.profiles, shape.buttons));
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + 3);
    return image;
}

void LoadAndSave(Pelmar& store, const Shape& shape, bool wellFormed) {
    DeviceDescription description{};
    description.ProfileNum = shape.profiles;
    description.ButtonNum = shape.buttons;

    // a reason always fits its buffer and ends there; a malformed file is never sound
    char16_t reason[64];
    reason[63] = u'#';
    const int sound = store.CheckPelmarProfile(&description, u"fuzzed.xml", reason, 63);
    if (sound != 0 && sound != 1) Fail("check result is neither 0 nor 1");
    if (reason[63] != u'#' || std::find(reason, reason + 63, u'\0') == reason + 63) Fail("the reason left its buffer");
    if (!wellFormed && sound != 0) Fail("a malformed file was found sound");

    // exactly sized, so any access past the image is caught
    std::vector<uint8_t> image = PatternImage(shape);
    const int loaded = store.LoadPelmarProfile(&description, image.data(), u"fuzzed.xml");
    if (loaded != 0 && loaded != 1) Fail("load result is neither 0 nor 1");
    if (!wellFormed && (loaded != 0 || image != PatternImage(shape))) Fail("a malformed file changed the image");

    // the load of a sound file is the plain load; any other file leaves the image alone
    std::vector<uint8_t> judged = PatternImage(shape);
    const int loadedSound = store.LoadSoundPelmarProfile(&description, judged.data(), u"fuzzed.xml", reason, 63);
    if (loadedSound != sound) Fail("the judged load and the check disagree");
    if (judged != (sound ? image : PatternImage(shape))) Fail("the judged load differs from the load");

    // the save must go to the workspace's folder whatever the file named
    DeviceHeaderOf(image.data())->VendorID = fuzz::kVendor;
    DeviceHeaderOf(image.data())->ProductID = fuzz::kProduct;
    const std::vector<uint8_t> before = image;
    const int saved = store.SavePelmarProfile(&description, image.data(), u"saved.xml");
    if (saved != 0 && saved != 1) Fail("save result is neither 0 nor 1");
    if (!wellFormed && saved != 0) Fail("a malformed template was saved");
    if (image != before) Fail("save changed the image");
    if (saved == 1) {
        pugi::xml_document written;
        const auto path = FuzzWorkspace::Get().DeviceFolder() / "saved.xml";
        if (!fuzz::LoadsAsTheStoreReads(written, path)) Fail("a saved file does not parse");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    static const std::unique_ptr<Pelmar> store(CreatePelmarClassInstance(fuzz::kVendor, fuzz::kProduct));
    workspace.Write(workspace.DeviceFolder() / "fuzzed.xml", data, size);
    workspace.Write(workspace.DeviceFolder() / "__default.xml", data, size);
    std::filesystem::remove(workspace.DeviceFolder() / "saved.xml");
    const bool wellFormed = fuzz::IsWellFormed(data, size);
    for (const Shape& shape : kShapes) LoadAndSave(*store, shape, wellFormed);
    return 0;
}
