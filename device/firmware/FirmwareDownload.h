// The firmware download: loader mode, erase, block writes, finish, restart.
#pragma once

#include <functional>
#include <thread>

#include "FirmwareImage.h"
#include "HidEntryPoints.h"
#include "MouseProtocol.h"
#include "Sleeper.h"

namespace orvane {

class DeviceRecord;

// Codes the download reports, in the order it runs: any number of progress steps,
// then exactly one of the last three.
inline constexpr int kDownloadOnePercent = 0;
inline constexpr int kDownloadEraseFailed = 1;
inline constexpr int kDownloadFailed = 2;
inline constexpr int kDownloadFinished = 5;

// Called with every code; from the download's own thread when it runs on one.
using DownloadReporter = std::function<void(int code)>;

// Writes a firmware image into the mouse of a record. While it runs it alone
// talks to the mouse: it claims the record's download flag, points DeviceID at
// the loader's identifiers while the loader runs, and before its last report
// puts DeviceID back to the mouse's own identifiers and releases the flag.
// When this process holds the mouse's lock, the loader's node and the returning
// mouse's join it as soon as each is seen (MouseLock::TakeUpHere).
class FirmwareDownload {
public:
    // `loaderMode`: the mouse was found running its loader already, so it is not
    // asked to enter it. The record and the sleeper must outlive the download.
    FirmwareDownload(const HidEntryPoints& hid, Sleeper& sleeper, DeviceRecord& record,
                     const FirmwareImage& image, bool loaderMode);

    // Runs the whole download on the calling thread and returns its last code.
    // Fails with kDownloadFailed, touching nothing, when another download of the
    // same record is running.
    int Run(const DownloadReporter& report);

private:
    int Sequence(const DownloadReporter& report);
    int SwitchLoader(uint8_t command);
    int WaitForMouse();
    bool CloseOpenBlock();
    bool AwaitStatus(const Report& start, int firstPauseMs, uint8_t statusCommand);
    int WriteBlocks(const DownloadReporter& report);

    HidEntryPoints m_hid;
    Sleeper& m_sleeper;
    DeviceRecord& m_record;
    FirmwareImage m_image;
    bool m_loaderMode;
};

// Starts `download` on a thread of its own; the thread ends right after its last
// report. When no thread can be had, kDownloadFailed is reported at once from the
// calling thread and the returned thread is not joinable.
std::thread StartFirmwareDownload(FirmwareDownload download, DownloadReporter report);

}  // namespace orvane
