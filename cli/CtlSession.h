#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "CtlOptions.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"

namespace orvane {

// orvanectl's commands on one device record. Each mirrors what the manager's
// main window does for the same action; results go to `out`, failures to
// `err`, and the return value is the process's exit status.
class CtlSession {
public:
    // kNoFocusSource: focused and follow on a desktop that offers no way to see
    // the focus, which no retry mends (the follower's unit stops there);
    // kFollowerRunning: follow in a session whose follower runs already, which the
    // unit counts as done (the session's autostart entry may have started it first)
    enum Exit {
        kOk = 0,
        kFailed = 1,
        kUsage = 2,
        kPagesDiffer = 3,
        kNoFocusSource = 4,
        kFollowerRunning = 5
    };

    CtlSession(DeviceRecord& record, PageTransfer& transfer, const DeviceCommands& commands,
               const DumpSettings& dumps, std::ostream& out, std::ostream& err)
        : m_record(record),
          m_transfer(transfer),
          m_commands(commands),
          m_dumps(dumps),
          m_out(out),
          m_err(err) {}

    int Run(const CtlOptions& options);

    // Also for the editing commands (CtlEditing):
    // Says so on `err` when no mouse is attached.
    bool RequireAttached();
    // Says so on `err`, with how to rebuild it, when the working file did not load.
    bool RequireWorkingFile();
    // The profile the mouse is to use: --profile, else the mouse's own when valid, else the first.
    int CurrentProfile(const CtlOptions& options);
    // The main window's Apply: writes the pages of the image that differ from the
    // working file, selects the profile and saves the image as the working file.
    int ApplyImage(const CtlOptions& options);

private:
    int Status();
    int Apply(const CtlOptions& options);
    int WriteAll();
    int Read();
    int SelectProfile(int number);
    int Dump();

    int Fail(const std::string& message);
    // Why the template cannot serve a save, in parentheses; empty when it can.
    std::string TemplateProblem() const;
    std::string DeviceText() const;
    std::string FolderText() const;

    DeviceRecord& m_record;
    PageTransfer& m_transfer;
    const DeviceCommands& m_commands;
    DumpSettings m_dumps;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
