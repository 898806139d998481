#include "FirmwareDownload.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "DeviceRecord.h"
#include "FirmwareProtocol.h"
#include "MouseLock.h"
#include "ReportLink.h"

namespace orvane {
namespace {

// How the download waits for a restarting mouse and a busy loader, in milliseconds.
constexpr int kBeforeLoaderSwitchMs = 1000;
constexpr int kRestartMs = 4000;
constexpr int kBetweenTriesMs = 1000;
constexpr int kTries = 20;
constexpr int kStatusQuestions = 60;
constexpr std::chrono::milliseconds kNoWait{0};

bool SameStatus(const Report& answer, const uint8_t (&status)[2]) {
    return answer[2] == status[0] && answer[3] == status[1];
}

}  // namespace

FirmwareDownload::FirmwareDownload(const HidEntryPoints& hid, Sleeper& sleeper, DeviceRecord& record,
                                   const FirmwareImage& image, bool loaderMode)
    : m_hid(hid), m_sleeper(sleeper), m_record(record), m_image(image), m_loaderMode(loaderMode) {}

int FirmwareDownload::Run(const DownloadReporter& report) {
    // A refused claim returns at once, because FinishDownload below would release the flag of the
    // run that holds it.
    if (!m_record.DeviceID.TryStartDownload()) {
        report(kDownloadFailed);
        return kDownloadFailed;
    }
    const int outcome = Sequence(report);
    if (m_record.DeviceID.Present()) m_record.DeviceID.Set({m_record.VendorID, m_record.ProductID});
    // Released before the last report, so a reporter that starts another download on that code
    // finds the record free.
    m_record.DeviceID.FinishDownload();
    report(outcome);
    return outcome;
}

int FirmwareDownload::Sequence(const DownloadReporter& report) {
    if (!m_loaderMode) {
        if (const int failed = SwitchLoader(kEnterLoader)) return failed;
    }
    if (!m_record.DeviceID.Present()) return kDownloadFailed;
    m_record.DeviceID.Set({m_record.LoaderVendorID, m_record.LoaderProductID});
    if (const int failed = WaitForMouse()) return failed;
    if (m_loaderMode && !CloseOpenBlock()) return kDownloadFailed;

    if (!AwaitStatus(LoaderReport(kEraseFirmware), kEraseStatusPauseMs, kEraseStatus))
        return kDownloadEraseFailed;
    if (const int failed = WriteBlocks(report)) return failed;
    if (!AwaitStatus(EndWriteReport(), kWriteStatusPauseMs, kWriteStatus)) return kDownloadFailed;

    if (const int failed = SwitchLoader(kExitLoader)) return failed;
    m_record.DeviceID.Set({m_record.VendorID, m_record.ProductID});
    if (const int failed = WaitForMouse()) return failed;
    return kDownloadFinished;
}

// Entering and leaving the loader go out alike; the mouse restarts after either.
int FirmwareDownload::SwitchLoader(uint8_t command) {
    if (!m_record.DeviceID.Present() || !m_hid.SetReport) return kDownloadFailed;
    m_sleeper.Pause(kBeforeLoaderSwitchMs);
    const auto link = ReportLink::Open(m_hid, m_record);
    if (!link || !link->Send(LoaderReport(command))) return kDownloadFailed;
    m_sleeper.Pause(kLoaderReportPauseMs);
    return 0;
}

// The mouse restarts after a loader switch; give it time, then look for it
// under the identifiers DeviceID now holds.
int FirmwareDownload::WaitForMouse() {
    m_sleeper.Pause(kRestartMs);
    const auto link = ReportLink::Open(m_hid, m_record);
    if (!link) return kDownloadFailed;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (link->Attached()) {
            // the mouse's lock takes up the loader's node before anyone else can; a
            // program that has the returning mouse's node first gets it when the
            // download is done, and the download is done already
            const bool loader = link->Address() != m_record.Model();
            std::string whyNot;
            const bool taken = MouseLock::TakeUpHere(m_record.Model(), link->Address(),
                                                     loader ? MouseLock::ConfiguredWait() : kNoWait, whyNot);
            return taken || !loader ? 0 : kDownloadFailed;
        }
        m_sleeper.Pause(kBetweenTriesMs);
    }
    return kDownloadFailed;
}

// A download that broke off in the middle of a block (its program was killed)
// leaves the loader taking every report as that block's data, the erase command
// too. A block's worth of empty reports completes any such block; a loader
// between blocks ignores them. Any of them may be the block's last, so each is
// followed by the pause after a block. The erase that follows wipes what they
// wrote.
bool FirmwareDownload::CloseOpenBlock() {
    const auto link = ReportLink::Open(m_hid, m_record);
    if (!link) return false;
    for (int r = 0; r < kFirmwareBlockDataReports; ++r) {
        if (!link->Send(Report{kReportId})) return false;
        m_sleeper.Pause(kBetweenBlocksPauseMs);
    }
    return true;
}

// Erase and finish both start with a command, then ask for its status until
// the loader says it is done; busy for the whole time counts as a failure.
bool FirmwareDownload::AwaitStatus(const Report& start, int firstPauseMs, uint8_t statusCommand) {
    const auto link = ReportLink::Open(m_hid, m_record);
    if (!link || !link->Send(start)) return false;
    m_sleeper.Pause(firstPauseMs);
    // The 60th busy answer ends the wait without another pause; an answer that is neither done nor
    // busy ends it at once.
    for (int question = 1; question <= kStatusQuestions; ++question) {
        Report answer = StatusRequest();
        if (!link->Send(LoaderReport(statusCommand)) || !link->Receive(answer)) return false;
        if (SameStatus(answer, kStatusDone)) return true;
        if (!SameStatus(answer, kStatusBusy) || question == kStatusQuestions) return false;
        m_sleeper.Pause(kBusyStatusPauseMs);
    }
    return false;
}

int FirmwareDownload::WriteBlocks(const DownloadReporter& report) {
    const auto link = ReportLink::Open(m_hid, m_record);
    if (!link) return kDownloadFailed;
    const double step = 100.0 / m_image.UsedBlockCount();
    double progress = 0;
    for (size_t block = 0; block < kFirmwareBlocks; ++block) {
        if (m_image.blockMap[block] == 0) continue;
        const size_t offset = block * kFirmwareBlockBytes;
        const uint8_t* bytes = m_image.bytes.data() + offset;
        // The offset fits 16 bits: the last block, 1023, starts at 65472 (0xFFC0).
        if (!link->Send(WriteBlockReport(uint16_t(offset)))) return kDownloadFailed;
        m_sleeper.Pause(kLoaderReportPauseMs);
        // Nine reports of 7 bytes carry bytes 0 to 62; byte 63 follows alone after the loop.
        for (int r = 0; r < kFirmwareBlockDataReports - 1; ++r) {
            Report data{kReportId};
            std::memcpy(&data[1], bytes + r * kFirmwareBlockReportBytes, kFirmwareBlockReportBytes);
            if (!link->Send(data)) return kDownloadFailed;
            m_sleeper.Pause(kLoaderReportPauseMs);
        }
        if (!link->Send(Report{kReportId, bytes[kFirmwareBlockBytes - 1]})) return kDownloadFailed;

        // The fraction is carried to the next block: with 40 used blocks each adds 2.5, so the
        // first block reports two steps and the second three.
        progress += step;
        const double whole = std::floor(progress);
        for (int i = 0; i < int(whole); ++i) report(kDownloadOnePercent);
        progress -= whole;
        m_sleeper.Pause(kBetweenBlocksPauseMs);
    }
    return 0;
}

std::thread StartFirmwareDownload(FirmwareDownload download, DownloadReporter report) {
    try {
        // The lambda copies `report`, so the catch below can still call it when no thread could be
        // started.
        return std::thread([download = std::move(download), report]() mutable { download.Run(report); });
    } catch (const std::system_error&) {
        report(kDownloadFailed);
        return {};
    }
}

}  // namespace orvane
