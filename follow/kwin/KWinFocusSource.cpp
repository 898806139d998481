/*
 * Joins the focus reports and the timer of the script's retries in one epoll descriptor, so that
 * one wait covers both. Open checks the file, loads the script and then builds the epoll set;
 * Drain serves both descriptors without asking which of them woke it.
 */
#include "KWinFocusSource.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cstring>

namespace orvane {

std::unique_ptr<KWinFocusSource> KWinFocusSource::Open(SessionBus& bus, FocusReports& reports,
                                                       const std::filesystem::path& programFolder,
                                                       const std::string& scriptName,
                                                       std::function<void(const std::string&)> complain,
                                                       FocusProblem& problem) {
    const std::filesystem::path file = ScriptFile(programFolder);
    // KWin reads the file itself; a missing one is named here rather than in its log
    if (access(file.c_str(), R_OK) != 0) {
        problem = {FocusLack::KWinScriptMissing, "the KWin focus script " + file.string() + " is missing"};
        return nullptr;
    }
    auto script = KWinScript::Load(bus, file, scriptName, std::move(complain), problem.text);
    if (!script) return nullptr;
    const int events = epoll_create1(EPOLL_CLOEXEC);
    epoll_event readable{};
    readable.events = EPOLLIN;
    if (events < 0 || epoll_ctl(events, EPOLL_CTL_ADD, reports.Fd(), &readable) != 0 ||
        epoll_ctl(events, EPOLL_CTL_ADD, script->RetryFd(), &readable) != 0) {
        problem.text = std::string("cannot wait for KWin's reports: ") + std::strerror(errno);
        if (events >= 0) close(events);
        // Returning here destroys the script object, which unloads the script again if KWin is on
        // the bus.
        return nullptr;
    }
    return std::unique_ptr<KWinFocusSource>(new KWinFocusSource(reports, std::move(script), events));
}

KWinFocusSource::~KWinFocusSource() { close(m_events); }

FocusDrain KWinFocusSource::Drain() {
    // The retry comes first: reading the expired timer is what quiets its side of the epoll
    // descriptor, and a last try that fails shows at once as Refused.
    m_script->TryAgain();
    if (m_script->Refused()) return FocusDrain::Refused;
    return m_reports.Drain();
}

FocusProblem KWinFocusSource::Refusal() const {
    // KWin's own words were said as it refused
    return {FocusLack::KWinScriptRefused, "KWin refused the focus script"};
}

}  // namespace orvane
