#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "CtlOptions.h"
#include "CtlSession.h"
#include "DeviceRecord.h"

namespace orvane {

// orvanectl's editing commands on the working configuration: `show`, `button` and
// `dpi`. An edit changes the image loaded from the working file under the editors'
// rules and is then applied through the session, so the mouse and the working file
// stay equal. Each returns the process's exit status: a refusal of an assignment
// rule is kFailed with the rule's English message, a malformed or out-of-range
// command kUsage; neither writes anything.
class CtlEditing {
public:
    struct Context {
        DeviceRecord& record;
        CtlSession& session;
        CreateXmlFn createXml;               // the store's string reader factory
        std::filesystem::path stringFolder;  // the string files, relative to the current directory
        std::string language;                // of Setup.ini: the language show names functions in
    };

    CtlEditing(Context context, std::ostream& out, std::ostream& err)
        : m_context(std::move(context)), m_out(out), m_err(err) {}

    int Run(const CtlOptions& options);

private:
    int Show(const CtlOptions& options);
    int Button(const CtlOptions& options);
    int Dpi(const CtlOptions& options);

    int Refuse(std::u16string_view key);
    int Fail(int status, const std::string& message);

    Context m_context;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
