// orvanectl: checks, applies, reads and verifies a mouse from the command line,
// working from its own folder exactly as the manager does.
#include <iostream>
#include <vector>

#include <unistd.h>

#include "CtlDownloads.h"
#include "CtlOptions.h"
#include "CtlSession.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "ProgramModules.h"
#include "SharedLibrary.h"

using namespace orvane;

namespace {

constexpr const char* kUsage =
    "usage: orvanectl [--device VID:PID] [--profile N] COMMAND\n"
    "\n"
    "  status        is the mouse attached; its identity, versions, active profile, and\n"
    "                whether its pages equal the working file (exit status 3 when not)\n"
    "  apply [NAME]  load NAME (a profile file of the model folder, default __working.xml),\n"
    "                write the pages that differ from the working file, select the profile,\n"
    "                save the configuration as the working file\n"
    "  write-all     write every page of the working file to the mouse\n"
    "  read          read the mouse into the working file\n"
    "  profile N     select profile N (from 1) on the mouse\n"
    "  dump          write the image dump Profile_VIDvvvv.dat into the program folder\n"
    "  firmware FILE download the firmware file FILE (a name in the model folder, or a\n"
    "                path) into the mouse, also when it is found only in loader mode\n"
    "  logo FILE     download the logo picture FILE (128 x 32, 1 bit per pixel; a name in\n"
    "                the model folder, or a path) into the profile --profile N, or all\n"
    "\n"
    "  --device VID:PID  the mouse's identifiers in hexadecimal (default 1209:0001)\n"
    "  --profile N       the profile apply selects (default: the mouse's active one)\n"
    "  --profile all     logo: every profile\n"
    "\n"
    "A file debug.xml beside the program switches on the page dump files.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseCtlOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "orvanectl: " << error << "\n" << kUsage;
        return CtlSession::kUsage;
    }
    if (options->help) {
        std::cout << kUsage;
        return CtlSession::kOk;
    }
    // the store resolves its files against the current directory: the program folder
    const std::filesystem::path folder = ExecutableFolder();
    std::error_code failed;
    const std::filesystem::path startFolder = std::filesystem::current_path(failed);
    std::filesystem::current_path(folder, failed);
    if (failed) {
        std::cerr << "orvanectl: cannot enter the program folder " << folder << ": " << failed.message()
                  << "\n";
        return CtlSession::kFailed;
    }
    ProgramModules modules;
    if (!modules.Load(folder, error)) {
        std::cerr << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    const DumpSettings dumps{std::filesystem::exists(folder / "debug.xml"), folder};
    int status;
    {
        const auto record = DeviceRecord::Create(modules.CreatePelmar(), options->device.vendor,
                                                 options->device.product, dumps);
        PreciseSleeper sleeper;
        PageTransfer transfer(modules.Hid(), sleeper, dumps);
        const DeviceCommands commands(modules.Hid());
        if (options->command == "firmware" || options->command == "logo") {
            CtlDownloads::Context context{modules.Hid(), sleeper,     *record,    transfer,
                                          commands,      folder,      startFolder, isatty(STDOUT_FILENO) != 0};
            status = CtlDownloads(context, std::cout, std::cerr).Run(*options);
        } else {
            status = CtlSession(*record, transfer, commands, dumps, std::cout, std::cerr).Run(*options);
        }
    }
    return status;
}
