// `orvanectl export PATH` and `orvanectl import PATH`: a configuration of the model
// as a profile file anywhere the user names, to keep it or to take it to another
// machine. The model folder stays the store's: files cross into it and out of it
// under a passing name of its own.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "CtlOptions.h"
#include "CtlSession.h"
#include "DeviceRecord.h"

namespace orvane {

class CtlProfileFiles {
public:
    // `startFolder` is the user's current directory when orvanectl started; relative
    // paths name files there.
    CtlProfileFiles(DeviceRecord& record, CtlSession& session, std::filesystem::path startFolder, std::ostream& out,
                    std::ostream& err)
        : m_record(record), m_session(session), m_startFolder(std::move(startFolder)), m_out(out), m_err(err) {}

    // export: the working configuration, saved by the store and then put at PATH in one
    // rename. import: the file at PATH, refused unless it loads as a configuration of
    // this model, then applied as apply does. Returns the process's exit status.
    int Run(const CtlOptions& options);

private:
    int Export(const std::filesystem::path& target);
    int Import(const std::filesystem::path& source, const CtlOptions& options);
    int Fail(const std::string& message);
    std::filesystem::path ModelFolder() const;

    DeviceRecord& m_record;
    CtlSession& m_session;
    std::filesystem::path m_startFolder;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
