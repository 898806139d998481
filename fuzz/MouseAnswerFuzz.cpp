// The mouse's answers: every TAMSEL_GetReport answer comes from the fuzzed bytes
// (8 per answer: an odd first byte makes the call fail, the other seven are the
// answer), and the device operations that read answers run on them, the
// firmware download's erase and write status polls last.
#include <algorithm>
#include <cstring>
#include <memory>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "FirmwareDownload.h"
#include "FuzzWorkspace.h"
#include "PageTransfer.h"

using namespace orvane;
using orvane::fuzz::Fail;

namespace {

const uint8_t* g_answers = nullptr;
size_t g_left = 0;

extern "C" int AnswerExist(uint16_t, uint16_t, uint8_t*) { return 1; }
extern "C" int AnswerSet(uint16_t, uint16_t, uint8_t*) { return 1; }
extern "C" int AnswerGet(uint16_t, uint16_t, uint8_t* report) {
    if (g_left < 8) return 0;
    const uint8_t* answer = g_answers;
    g_answers += 8;
    g_left -= 8;
    if (answer[0] & 1) return 0;
    std::memcpy(report + 1, answer + 1, 7);
    return 1;
}

class NoPause : public Sleeper {
public:
    void Pause(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test::FakePelmar::Files files = [] {
        test::FakePelmar::Files f;
        f.model = {5, 2, 10};
        f.images[u"__working.xml"] = test::PatternImage(f.model, 1);
        return f;
    }();
    static const std::unique_ptr<DeviceRecord> record =
        DeviceRecord::Create(test::FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
    static const std::vector<uint8_t> working = record->Image;
    static NoPause sleeper;
    const HidEntryPoints hid{AnswerExist, AnswerSet, AnswerGet};
    PageTransfer transfer(hid, sleeper, {});
    DeviceCommands commands(hid);

    g_answers = data;
    g_left = size;
    record->Image = working;
    transfer.CompareChecksums(*record);
    if (record->Image != working) Fail("comparing checksums changed the image");

    const bool read = transfer.ReadDevice(*record);
    if (record->Image.size() != working.size()) Fail("reading changed the image's size");
    if (!std::equal(working.begin(), working.begin() + sizeof(DeviceHeader), record->Image.begin()))
        Fail("reading changed the device header");
    if (read && files.images[u"__working.xml"] != working) Fail("reading wrote the working file");

    if (const auto profile = commands.GetActiveProfile(*record); profile && (*profile < 0 || *profile > 255))
        Fail("an active profile outside one byte");
    commands.GetVersions(*record);
    commands.GetIdentity(*record);
    if (record->DeviceID.Get() != std::optional<DeviceAddress>(DeviceAddress{0x1209, 0x0001}))
        Fail("DeviceID changed");

    static const FirmwareImage firmware = [] {
        FirmwareImage image;
        image.blockMap[0] = kBlockUsed;
        return image;
    }();
    int last = -1;
    FirmwareDownload(hid, sleeper, *record, firmware, true).Run([&](int code) {
        if (code != kDownloadOnePercent) last = code;
    });
    if (last != kDownloadEraseFailed && last != kDownloadFailed && last != kDownloadFinished)
        Fail("the download ended without its last code");
    if (record->DeviceID.Get() != std::optional<DeviceAddress>(DeviceAddress{0x1209, 0x0001}))
        Fail("the download did not restore DeviceID");
    return 0;
}
