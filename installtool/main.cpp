// Wendrel: run by an installer to record the chosen language and by an
// uninstaller to close the manager and delete the program folder's data.
// Whatever happens, it ends with exit code 0.

#include <unistd.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <thread>

#include "CommandLine.h"
#include "ExecutableSearch.h"
#include "IniFileWriter.h"
#include "ManagerMarker.h"
#include "ProgramFolder.h"
#include "ProgramFolderCleaner.h"
#include "UserMessage.h"

using namespace wendrel;

namespace {

void install(const ProgramFolder& folder, const std::string& language) {
    // A line break in the value would put lines of its own into Setup.ini.
    if (language.find_first_of("\r\n") != std::string::npos) {
        std::cerr << "Wendrel: a language name cannot hold a line break; Setup.ini is left as it was"
                  << std::endl;
    } else if (const std::string failure = orvane::IniFileWriter(folder.settingsFile())
                                               .write("SystemInfo.Desc", "Language", language);
               !failure.empty()) {
        std::cerr << "Wendrel: the language is not recorded in " << folder.settingsFile().string() << ": "
                  << failure << std::endl;
    }
    // The help pages open in the desktop's browser through xdg-open.
    if (!ExecutableSearch::find("xdg-open")) {
        UserMessage::show(
            "Orvane", "Orvane System need you to install Internet Explorer 6 or above before it can work.");
    }
}

void uninstall(const ProgramFolder& folder) {
    const ProgramFolderCleaner cleaner(folder);
    if (!cleaner.looksInstalled()) {
        std::cerr << "Wendrel: " << folder.path().string()
                  << " holds no Setup.ini beside Wendrel; nothing is deleted" << std::endl;
        return;
    }
    ManagerMarker::requestQuit();
    // Time for a manager to close its files, whether or not one was running.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    cleaner.empty();
}

void run(int argc, char** argv) {
    const auto folder = ProgramFolder::ofRunningExecutable();
    if (!folder) {
        std::cerr << "Wendrel: cannot tell which folder this program lies in" << std::endl;
        return;
    }
    if (::chdir(folder->path().c_str()) != 0) {
        std::cerr << "Wendrel: cannot enter " << folder->path().string() << std::endl;
        return;
    }
    const CommandLine commandLine(argc, argv);
    if (commandLine.isInstall()) {
        install(*folder, commandLine.language());
    } else if (commandLine.isUninstall()) {
        uninstall(*folder);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "Wendrel: " << error.what() << std::endl;
    }
    return 0;
}
