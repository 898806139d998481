#include "KWinFocusSource.h"

#include <unistd.h>

namespace orvane {

std::unique_ptr<KWinFocusSource> KWinFocusSource::Open(SessionBus& bus, FocusReports& reports,
                                                       const std::filesystem::path& programFolder,
                                                       std::function<void(const std::string&)> complain,
                                                       std::string& error) {
    const std::filesystem::path file = ScriptFile(programFolder);
    // KWin reads the file itself; a missing one is named here rather than in its log
    if (access(file.c_str(), R_OK) != 0) {
        error = "the KWin focus script " + file.string() + " is missing";
        return nullptr;
    }
    auto script = KWinScript::Load(bus, file, std::move(complain), error);
    if (!script) return nullptr;
    return std::unique_ptr<KWinFocusSource>(new KWinFocusSource(reports, std::move(script)));
}

}  // namespace orvane
