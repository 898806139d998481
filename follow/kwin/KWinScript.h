// The focus script in KWin: loaded through KWin's scripting interface on the
// session bus, loaded again whenever KWin comes back (it restarted), and
// unloaded when this object goes, so the user installs nothing into KWin. A
// KWin that restarted, or is still starting with the session, takes its name
// on the bus before its scripting interface is there, so a load that fails is
// tried again for a while (RetryFd).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orvane {

class NameOwnerWatch;
class SessionBus;

class KWinScript {
public:
    // Loads `file` into the running KWin as `name` (one per session for the
    // follower, one per process for a one-off reading) and starts it, trying
    // again for a while when KWin refuses; what it said then goes to
    // `complain`. None with `error` when KWin's name cannot be watched.
    static std::unique_ptr<KWinScript> Load(SessionBus& bus, const std::filesystem::path& file,
                                            const std::string& name,
                                            std::function<void(const std::string&)> complain,
                                            std::string& error);
    ~KWinScript();

    // Readable when a load into KWin is to be tried again
    // (TryAgain); the owner waits on it beside its other descriptors.
    int RetryFd() const { return m_retry; }
    void TryAgain();
    // Whether KWin refused the script through every try (after `complain`
    // heard why); a KWin that comes again is tried again.
    bool Refused() const { return m_refused; }

    KWinScript(const KWinScript&) = delete;
    KWinScript& operator=(const KWinScript&) = delete;

private:
    KWinScript(SessionBus& bus, std::filesystem::path file, std::string name,
               std::function<void(const std::string&)> complain);
    bool LoadIntoKWin(std::string& error);
    // One try at loading into the KWin that came; the next one is timed.
    void TryLoad();
    // Times the next try after one that failed for `why`, or gives up saying so.
    void RetryLater(const std::string& why);
    void Unload();

    SessionBus& m_bus;
    std::filesystem::path m_file;
    std::string m_name;
    std::function<void(const std::string&)> m_complain;
    std::unique_ptr<NameOwnerWatch> m_kwin;
    int m_retry;  // a one-shot timerfd
    int m_tries = 0;
    bool m_refused = false;
};

}  // namespace orvane
