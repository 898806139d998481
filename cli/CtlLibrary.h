// orvanectl's commands on the profile library: `library` lists it, `library
// save`, `remove`, `rename`, `export` and `import` change it without a word to
// the mouse, `library load` puts a profile into the mouse (under the mouse's
// lock, which main takes for it), and `library slots` sets the profiles the
// follower may fill from it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "CtlOptions.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"
#include "ProfileLibrary.h"

namespace orvane {

class CtlLibrary {
public:
    struct Context {
        DeviceRecord& record;
        PageTransfer& transfer;
        const DeviceCommands& commands;
        std::filesystem::path dataFolder;   // the current directory, with Database/ and Follow.ini
        std::filesystem::path startFolder;  // where relative paths of export and import lead
    };

    CtlLibrary(const Context& context, std::ostream& out, std::ostream& err);

    // Returns the process's exit status: a bad name or profile number is
    // kUsage and changes nothing; a refusal or failure kFailed.
    int Run(const CtlOptions& options);

private:
    int List();
    int Save(const std::string& name, const std::string& number);
    int Load(const std::string& name, const std::string& number);
    int Remove(const std::string& name);
    int Rename(const std::string& oldName, const std::string& newName);
    int Export(const std::string& name, const std::string& path);
    int Import(const std::string& path, const std::string* name);
    int Slots(const std::string& list);

    // The entry called `name`, the library's problems told; null when it has none.
    const ProfileLibrary::Entry* Find(const ProfileLibrary::Listing& listing, const std::string& name);
    std::optional<int> Profile(const std::string& number);
    int Finish(const std::string& failure, const std::string& done);
    int Fail(int status, const std::string& message);

    Context m_context;
    ProfileLibrary m_library;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
