#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "CtlOptions.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FirmwareDownload.h"
#include "HidEntryPoints.h"
#include "PageTransfer.h"
#include "Sleeper.h"

namespace orvane {

// orvanectl's downloads: `firmware FILE` and `logo FILE --profile N|all`. FILE is
// a file name of the model folder or, with a slash in it, a path from the folder
// orvanectl was started in. Each returns the process's exit status.
class CtlDownloads {
public:
    struct Context {
        HidEntryPoints hid;
        Sleeper& sleeper;
        DeviceRecord& record;
        PageTransfer& transfer;
        const DeviceCommands& commands;
        std::filesystem::path programFolder;
        std::filesystem::path startFolder;
        bool terminal = false;  // progress is drawn as a bar on a terminal, as lines elsewhere
    };

    CtlDownloads(Context context, std::ostream& out, std::ostream& err)
        : m_context(std::move(context)), m_out(out), m_err(err) {}

    int Run(const CtlOptions& options);

private:
    int Firmware(const std::string& file);
    int Logo(const std::string& file, const CtlOptions& options);
    // Runs the download on its own thread and shows its progress; returns its last code.
    int RunDownload(FirmwareDownload download);
    void ShowProgress(int percent, int& shown);

    std::filesystem::path Resolve(const std::string& file) const;
    std::string ModelName() const;
    std::string DeviceText() const;
    int Fail(const std::string& message);

    Context m_context;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
