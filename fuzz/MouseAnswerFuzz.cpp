// The mouse's answers: every TAMSEL_GetReport answer comes from the fuzzed bytes
// (FuzzedMouse), and the device operations that read answers run on them, the
// firmware download's erase and write status polls last.
#include <algorithm>
#include <memory>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "FirmwareDownload.h"
#include "FuzzedMouse.h"
#include "FuzzWorkspace.h"
#include "NoPause.h"
#include "PageTransfer.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzedMouse;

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
    static fuzz::NoPause sleeper;
    const HidEntryPoints hid = FuzzedMouse::EntryPoints();
    PageTransfer transfer(hid, sleeper, {});
    DeviceCommands commands(hid);

    // One run of bytes serves all the operations below in turn, each starting where the one before
    // stopped, so a change of order changes what a saved input tests.
    FuzzedMouse::Feed(data, size);
    // The record outlives the input, so the image that an earlier read may have changed is put
    // back first.
    record->Image = working;
    transfer.CompareChecksums(*record);
    if (record->Image != working) Fail("comparing checksums changed the image");

    const bool read = transfer.ReadDevice(*record);
    // The size is checked first because the header comparison below reads that many bytes from the
    // image.
    if (record->Image.size() != working.size()) Fail("reading changed the image's size");
    if (!std::equal(working.begin(), working.begin() + sizeof(DeviceHeader), record->Image.begin()))
        Fail("reading changed the device header");
    // A successful read may change the record's image, but the stored working file must still
    // equal the starting one.
    if (read && files.images[u"__working.xml"] != working) Fail("reading wrote the working file");

    // No answer is accepted here; a profile that is given must fit one byte, so 255 passes and 256
    // fails.
    if (const auto profile = commands.GetActiveProfile(*record); profile && (*profile < 0 || *profile > 255))
        Fail("an active profile outside one byte");
    // The results are dropped: these calls run for their handling of the answers and for the
    // DeviceID check after them.
    commands.GetVersions(*record);
    commands.GetIdentity(*record);
    if (record->DeviceID.Get() != std::optional<DeviceAddress>(DeviceAddress{0x1209, 0x0001}))
        Fail("DeviceID changed");

    static const FirmwareImage firmware = [] {
        FirmwareImage image;
        image.blockMap[0] = kBlockUsed;
        return image;
    }();
    // Holds the latest code that is not a progress step, so progress reported after the final code
    // cannot hide it.
    int last = -1;
    FirmwareDownload(hid, sleeper, *record, firmware, true).Run([&](int code) {
        if (code != kDownloadOnePercent) last = code;
    });
    if (last != kDownloadEraseFailed && last != kDownloadFailed && last != kDownloadFinished)
        Fail("the download ended without its last code");
    // Checked however the download ended, since the next input uses the same record.
    if (record->DeviceID.Get() != std::optional<DeviceAddress>(DeviceAddress{0x1209, 0x0001}))
        Fail("the download did not restore DeviceID");
    return 0;
}
