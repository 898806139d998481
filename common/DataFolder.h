// Where an installed program keeps what it writes. The program folder holds the
// binaries, the libraries, Resource/, String/, Help/ and the shipped Database/
// and Setup.ini; once installed it belongs to root. Each user then gets a data
// folder of their own, brought up to date from the program folder at every
// start: the programs make it their current directory and write only there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

struct ProgramFolders {
    std::filesystem::path installed;  // the executable's folder: libraries, Resource/, String/, Help/
    std::filesystem::path data;       // the current directory: Database/, Setup.ini, debug.xml, dumps

    // The string files' folder as the store's string reader takes it: relative to
    // the current directory, the data folder.
    std::filesystem::path StringFolder() const {
        const std::filesystem::path up = installed.lexically_relative(data);
        return up == "." ? std::filesystem::path("String") : up / "String";
    }
};

// The data folder when the program folder is not writable by the user:
// $XDG_DATA_HOME/orvane2, else ~/.local/share/orvane2. Nothing when neither names
// an absolute folder.
std::optional<std::filesystem::path> UserDataFolder();

// Makes `data` (mode 0700) when missing and brings it up to date from the program
// folder `installed`: Setup.ini and the product file once, each model folder of
// Database/ when it is missing, and in a model folder already there every shipped
// file that the installation has changed since it was last copied, unless the
// user changed the copy meanwhile. The working file and the user's own files are
// never touched. Links are never followed: `data` must not be one, and links in
// either folder are neither copied nor written through. False, with `error`
// saying why, when the folder cannot be made ready.
bool UpdateDataFolder(const std::filesystem::path& installed, const std::filesystem::path& data,
                      std::string& error);

// For the program folder `installed`: itself when the user may write there (a
// build tree); otherwise the user's data folder, made ready by UpdateDataFolder.
std::optional<ProgramFolders> PrepareProgramFolders(const std::filesystem::path& installed, std::string& error);

}  // namespace orvane
