// The focus script in KWin: loaded through KWin's scripting interface on the
// session bus, loaded again whenever KWin comes back (it restarted), and
// unloaded when this object goes, so the user installs nothing into KWin. A
// KWin that restarted takes its name on the bus before its scripting interface
// is there, so that load is tried again for a while (RetryFd).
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
    // The name KWin knows the script by; one per session, as the follower is.
    static constexpr const char* kPluginName = "orvane2-focus";

    // Loads `file` into the running KWin and starts it; none with `error` when
    // KWin refuses. A failed load after a restart of KWin goes to `complain`.
    static std::unique_ptr<KWinScript> Load(SessionBus& bus, const std::filesystem::path& file,
                                            std::function<void(const std::string&)> complain,
                                            std::string& error);
    ~KWinScript();

    // Readable when a load into a restarted KWin is to be tried again
    // (TryAgain); the owner waits on it beside its other descriptors.
    int RetryFd() const { return m_retry; }
    void TryAgain();

    KWinScript(const KWinScript&) = delete;
    KWinScript& operator=(const KWinScript&) = delete;

private:
    KWinScript(SessionBus& bus, std::filesystem::path file, std::function<void(const std::string&)> complain);
    bool LoadIntoKWin(std::string& error);
    // One try at loading into the KWin that came; the next one is timed.
    void TryLoad();
    void Unload();

    SessionBus& m_bus;
    std::filesystem::path m_file;
    std::function<void(const std::string&)> m_complain;
    std::unique_ptr<NameOwnerWatch> m_kwin;
    int m_retry;  // a one-shot timerfd
    int m_tries = 0;
};

}  // namespace orvane
