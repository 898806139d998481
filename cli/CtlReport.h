#pragma once

#include <filesystem>
#include <ostream>

#include "HidEntryPoints.h"

namespace orvane {

class DeviceCommands;
class DeviceRecord;
class PageTransfer;

// orvanectl report: one JSON file for a bug report, with the program, the
// system, the hidraw nodes of our vendors, what the mouse holds, the working
// file's checksums, the focus source and the last recording. It needs neither
// a display nor a mouse: what it cannot read it names in the file and on
// standard error.
class CtlReport {
public:
    struct Context {
        DeviceRecord& record;
        PageTransfer& transfer;
        const DeviceCommands& commands;
        HidEntryPoints hid;
        std::filesystem::path dataFolder;
    };

    CtlReport(const Context& context, std::ostream& out, std::ostream& err)
        : m_context(context), m_out(out), m_err(err) {}

    // Writes the report to `path`; the exit status.
    int Run(const std::filesystem::path& path);

private:
    Context m_context;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
