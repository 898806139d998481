#include "CtlFollow.h"

#include <ostream>

#include "CtlSession.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FocusSourceChoice.h"
#include "FollowRules.h"
#include "FollowerLoop.h"
#include "InputReportReader.h"

namespace orvane {

int RunFollowCommand(DeviceRecord& record, const HidEntryPoints& hid, const std::filesystem::path& dataFolder,
                     std::ostream& out, std::ostream& err) {
    std::string error;
    const auto focus = OpenFocusSource(error);
    if (!focus) {
        err << "orvanectl: " << error << "\n";
        return CtlSession::kNoFocusSource;
    }
    InputReportReader input;
    const DeviceCommands commands(hid);
    const FollowerSetup setup{*focus, input, record, commands, hid, dataFolder / kFollowFileName};
    return RunFollower(setup, out, err);
}

}  // namespace orvane
