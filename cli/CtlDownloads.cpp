/*
 * Sends a firmware image or a logo bitmap to the mouse and turns the result into an exit status.
 * Run checks that a usable model description is loaded; the command then checks what the model
 * offers, what is attached and whether the file parses, so a refusal comes before the download
 * starts. A firmware download runs on a worker thread whose codes reach the calling thread through
 * a queue under a mutex, and the calling thread does the printing. A logo goes through the page
 * transfer in one call.
 */
#include "CtlDownloads.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <ostream>

#include "CtlSession.h"
#include "FirmwareDownload.h"
#include "FirmwareFile.h"
#include "LogoBitmap.h"
#include "MouseProtocol.h"
#include "PersonalLogo.h"

namespace orvane {

namespace {

constexpr int kBarWidth = 40;

// Pads with zeros to four digits, so 0x2a gives "002a". Messages and the model folder's name both
// rely on this form.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// The description's name up to its terminator, never beyond its field.
std::u16string_view NameOf(const DeviceDescription& description) {
    // Without a terminator find returns npos and substr keeps the whole field. The view borrows
    // from `description`, which has to outlive it.
    const std::u16string_view field(description.Name, std::size(description.Name));
    return field.substr(0, field.find(u'\0'));
}

}  // namespace

int CtlDownloads::Fail(const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return CtlSession::kFailed;
}

std::string CtlDownloads::DeviceText() const {
    return Hex4(m_context.record.VendorID) + ":" + Hex4(m_context.record.ProductID);
}

std::string CtlDownloads::ModelName() const {
    std::string text;
    // A UTF-16 unit outside ASCII becomes one '?', so the messages stay plain ASCII.
    for (char16_t c : NameOf(m_context.record.Description())) text += c < 0x80 ? char(c) : '?';
    return text;
}

std::filesystem::path CtlDownloads::Resolve(const std::string& file) const {
    // A slash anywhere selects the start folder, so "./a.bin" names a file there while "a.bin" is
    // looked up in the model folder. An absolute path replaces the start folder, as operator/ does
    // for paths.
    if (file.find('/') != std::string::npos) return m_context.startFolder / file;
    const DeviceRecord& r = m_context.record;
    return m_context.programFolder / "Database" / ("VID" + Hex4(r.VendorID) + "_PID" + Hex4(r.ProductID)) /
           file;
}

// Needs at least one argument, because the file name is taken with front(). A command other than
// "firmware" is treated as the logo command.
int CtlDownloads::Run(const CtlOptions& options) {
    const int profiles = m_context.record.ProfileNum();
    if (profiles < 1 || profiles > kMaxProfiles)
        return Fail("no usable model description for " + DeviceText() + " in the program folder");
    if (options.command == "firmware") return Firmware(options.arguments.front());
    return Logo(options.arguments.front(), options);
}

int CtlDownloads::Firmware(const std::string& file) {
    DeviceRecord& record = m_context.record;
    if (!record.Description().UpdateFW)
        return Fail("the model " + ModelName() + " offers no firmware update");
    // the mouse may still run its loader, after an interrupted download for one
    bool loaderMode = false;
    // The loader has its own vendor and product numbers, so it is looked for only once the mouse
    // is not found under its normal ones.
    if (!m_context.commands.Attached(record)) {
        const DeviceAddress loader{record.LoaderVendorID, record.LoaderProductID};
        Report scratch{};
        // The entry point can be null, so it is tested before the call; without it the loader
        // counts as absent.
        loaderMode = record.DeviceID.Present() && m_context.hid.IsDeviceExist &&
                     m_context.hid.IsDeviceExist(loader.vendor, loader.product, scratch.data()) != 0;
        if (!loaderMode)
            return Fail("no mouse " + DeviceText() + " is attached, nor its loader " + Hex4(loader.vendor) +
                        ":" + Hex4(loader.product));
    }

    const std::filesystem::path path = Resolve(file);
    FirmwareImage image;
    // The description's name is passed along so that a file made for another model is turned down
    // here, before the mouse is erased.
    const int parsed = LoadFirmwareFile(path, NameOf(record.Description()), image);
    if (parsed == kFirmwareOpenError) return Fail("cannot open the firmware file " + path.string());
    if (parsed == kFirmwareFormatError)
        return Fail(path.string() + " is not a firmware file for the " + ModelName());

    m_out << "downloading " << path.string() << ": " << image.UsedBlockCount() << " blocks"
          << (loaderMode ? ", the mouse is in loader mode" : "") << "\n";
    // `image` and `record` stay alive for the whole download, since RunDownload joins its worker
    // before it returns.
    const int outcome =
        RunDownload(FirmwareDownload(m_context.hid, m_context.sleeper, record, image, loaderMode));
    // A failed erase has its own message; the remaining failure codes share the next one.
    if (outcome == kDownloadEraseFailed) return Fail("erasing the mouse's firmware failed");
    if (outcome != kDownloadFinished)
        return Fail(
            "writing the firmware to the mouse failed: its loader did not appear, a block or the end of "
            "the write failed, or the mouse did not come back");
    m_out << "download finished\n";
    // the configuration being edited becomes the factory configuration
    if (const ProfileLoad load = record.LoadProfile(kDefaultFile); !load)
        m_err << "orvanectl: cannot load the factory configuration " << load.Problem() << "\n";
    m_out << "the mouse's configuration is whatever the new firmware holds: 'orvanectl apply __default.xml' "
             "and "
             "'orvanectl write-all' put the factory configuration on it\n";
    return CtlSession::kOk;
}

// The worker pushes codes and this thread takes them in order until one is not
// kDownloadOnePercent; that one is the result. The download therefore has to end with such a code,
// or the loop would wait on. The callback holds references to the locals here, so the worker must
// be joined before they go away.
int CtlDownloads::RunDownload(FirmwareDownload download) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<int> codes;
    std::thread worker = StartFirmwareDownload(std::move(download), [&](int code) {
        std::lock_guard lock(mutex);
        codes.push_back(code);
        arrived.notify_one();
    });
    // `last` starts as kDownloadOnePercent only to enter the loop.
    int percent = 0, shown = -1, last = kDownloadOnePercent;
    ShowProgress(percent, shown);
    while (last == kDownloadOnePercent) {
        std::unique_lock lock(mutex);
        // The predicate covers codes that arrived before the wait began as well as spurious
        // wake-ups.
        arrived.wait(lock, [&] { return !codes.empty(); });
        last = codes.front();
        codes.pop_front();
        // Unlocked before drawing, so slow output does not hold up the worker's next code.
        lock.unlock();
        // The count is capped for display: a 101st step still shows 100%.
        if (last == kDownloadOnePercent) ShowProgress(std::min(++percent, 100), shown);
    }
    // Brings the display to 100% even if fewer than 100 steps were reported; after a failure it
    // stays where it stopped.
    if (last == kDownloadFinished) ShowProgress(100, shown);
    if (m_context.terminal) m_out << "\n";
    if (worker.joinable()) worker.join();
    return last;
}

// `percent` has to be within 0 to 100, or one of the two bar lengths would turn negative. `shown`
// carries the last value from call to call.
void CtlDownloads::ShowProgress(int percent, int& shown) {
    if (m_context.terminal) {
        // At 37%, 37 * 40 / 100 gives 14 '#' and leaves 26 '-'. The leading carriage return
        // redraws the bar in place, which is why RunDownload ends the line itself.
        const int filled = percent * kBarWidth / 100;
        char line[kBarWidth + 16];
        std::snprintf(line, sizeof line, "\r[%s%s] %3d%%", std::string(size_t(filled), '#').c_str(),
                      std::string(size_t(kBarWidth - filled), '-').c_str(), percent);
        m_out << line << std::flush;
    } else if (percent / 10 != shown / 10) {
        // Prints only when the tens change: 39 to 40 prints "40%", 40 to 41 nothing.
        m_out << percent / 10 * 10 << "%\n" << std::flush;
    }
    shown = percent;
}

int CtlDownloads::Logo(const std::string& file, const CtlOptions& options) {
    DeviceRecord& record = m_context.record;
    if (!record.Description().DownloadBMP) return Fail("the model " + ModelName() + " has no logo display");
    // The options are checked before the mouse is looked for, so a wrong command is reported
    // without one attached.
    if (!options.allProfiles && !options.profile) return Fail("logo needs --profile N or --profile all");
    if (options.profile && *options.profile > record.ProfileNum())
        return Fail("--profile " + std::to_string(*options.profile) + ": the model has profiles 1 to " +
                    std::to_string(record.ProfileNum()));
    if (!m_context.commands.Attached(record)) return Fail("no mouse " + DeviceText() + " is attached");

    const std::filesystem::path path = Resolve(file);
    LogoPage page{};
    if (!ConvertLogoBitmap(path, page.data()))
        return Fail(path.string() + " is not a 128 x 32 bitmap with 1 bit per pixel");
    const auto active = m_context.commands.GetActiveProfile(record);
    // The active profile counts from 0. When it cannot be read or lies beyond the model's
    // profiles, the first one stands in.
    const int current = active && *active < record.ProfileNum() ? *active : 0;
    // Unlike `current`, the choice counts from 1 as typed, or is kAllProfiles.
    const int choice = options.allProfiles ? kAllProfiles : *options.profile;
    if (!DownloadPersonalLogo(m_context.transfer, m_context.commands, record, page, choice, current))
        return Fail("writing the logo to the mouse failed");
    if (options.allProfiles) {
        m_out << "logo written to all " << record.ProfileNum() << " profiles\n";
    } else {
        m_out << "logo written to profile " << choice << "\n";
    }
    return CtlSession::kOk;
}

}  // namespace orvane
