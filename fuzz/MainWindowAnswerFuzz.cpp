// The main window's start-up with the mouse's answers fuzzed: the first byte is
// the user's answer to "Str_SettingMismatch" (bit 0: Yes, bit 1: the window is
// closed instead), the rest feeds every TAMSEL_GetReport answer (FuzzedMouse)
// of the checksum comparison, the read of the mouse and the active-profile
// query. The record is that of the sample model over the real store, so the
// working file is saved and read back as the manager does.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FuzzedMouse.h"
#include "FuzzWorkspace.h"
#include "MouseReconciliation.h"
#include "NoPause.h"
#include "PageTransfer.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzedMouse;
using orvane::fuzz::FuzzWorkspace;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path WorkingFile() { return FuzzWorkspace::Get().DeviceFolder() / "__working.xml"; }

// The sample model's description and files, copied into the workspace once.
std::unique_ptr<DeviceRecord> SampleModelRecord() {
    for (const auto& entry : fs::directory_iterator(ORVANE_SAMPLE_MODEL))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            fs::copy_file(entry.path(), FuzzWorkspace::Get().DeviceFolder() / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    auto record = DeviceRecord::Create(CreatePelmarClassInstance, fuzz::kVendor, fuzz::kProduct, {});
    if (record->ProfileNum() < 1 || record->Image.empty()) Fail("the sample model does not load");
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<DeviceRecord> record = SampleModelRecord();
    static const std::vector<uint8_t> working = record->Image;
    static const std::string workingBytes = ReadBytes(WorkingFile());
    static fuzz::NoPause sleeper;
    if (size < 1) return 0;

    const bool answersYes = data[0] & 1;
    const bool closesAtQuestion = data[0] & 2;
    int asked = 0;
    int toldReadFailed = 0;
    const ReconciliationDialogue dialogue{
        [&]() -> std::optional<bool> {
            ++asked;
            if (closesAtQuestion) return std::nullopt;
            return answersYes;
        },
        [&] { ++toldReadFailed; },
        [](const std::function<void()>& work) { work(); }};

    record->Image = working;
    record->DiscardReferenceImage();
    const HidEntryPoints hid = FuzzedMouse::EntryPoints();
    PageTransfer transfer(hid, sleeper, {});
    DeviceCommands commands(hid);
    FuzzedMouse::Feed(data + 1, size - 1);
    const int before = 0;
    const std::optional<int> selected = ReconcileWithMouse(transfer, commands, *record, dialogue, before);

    if (record->DeviceID.Get() != std::optional<DeviceAddress>(DeviceAddress{fuzz::kVendor, fuzz::kProduct}))
        Fail("DeviceID changed");
    if (asked > 1 || toldReadFailed > 1) Fail("a message was shown twice");
    if (toldReadFailed && !(asked && answersYes)) Fail("a failed read was reported without a read");
    if (!selected && !(asked && closesAtQuestion)) Fail("the reconciliation stopped without the window closing");
    if (selected && (*selected < 0 || *selected >= record->ProfileNum())) Fail("a profile outside the model");
    if (record->Image.size() != working.size()) Fail("the image changed its size");

    const bool readTheMouse = asked && answersYes && !closesAtQuestion && !toldReadFailed;
    const std::string file = ReadBytes(WorkingFile());
    if (readTheMouse) {
        // the working file now holds the configuration read from the mouse, as far
        // as a profile file holds anything: loaded over it, it changes nothing
        std::vector<uint8_t> saved = record->Image;
        if (!record->Store->LoadPelmarProfile(&record->Description(), saved.data(), u"__working.xml"))
            Fail("the saved working file does not load");
        if (saved != record->Image) Fail("the working file differs from the configuration read");
        std::ofstream(WorkingFile(), std::ios::binary | std::ios::trunc) << workingBytes;
    } else {
        if (file != workingBytes) Fail("the working file changed though the mouse was not read");
        if (record->Image != working) Fail("the image is not the working file's configuration");
    }
    if (record->ReferenceImage) Fail("a reference image was left behind");
    return 0;
}
