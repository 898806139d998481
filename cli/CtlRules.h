#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "CtlOptions.h"
#include "FollowRulesFile.h"
#include "ProfileLibrary.h"

namespace orvane {

// orvanectl's commands on the rules of Follow.ini: `rules` lists them, `rule add`,
// `rule remove`, `rule move` and `rule otherwise` change the file line by line, keeping every
// other line, and replace it in one rename. They never talk to the mouse; the
// model's profile count bounds the profiles they take. Each returns the
// process's exit status: a bad pattern or profile is kUsage and writes nothing.
class CtlRules {
public:
    // The rules of Follow.ini in `dataFolder`.
    // Rules may name the profiles of `library`.
    CtlRules(const std::filesystem::path& dataFolder, int profileCount, ProfileLibrary library, std::ostream& out,
             std::ostream& err);

    int Run(const CtlOptions& options);

private:
    int List();
    int Add(std::string_view pattern, std::string_view word);
    int Remove(std::string_view pattern);
    int Move(std::string_view pattern, std::string_view position);
    int Otherwise(std::string_view value);

    // True when `target` is a profile of the mouse or of the library, whose
    // spelling of the name it then takes; else says why not.
    bool KnownTarget(RuleTarget& target);
    // The status of a change of the file, its reason told when it was not made.
    int Finish(const FollowRulesFile::Result& result);
    int Fail(int status, const std::string& message);

    FollowRulesFile m_file;
    ProfileLibrary m_library;
    int m_profileCount;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace orvane
