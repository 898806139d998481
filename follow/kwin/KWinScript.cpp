/*
 * Keeps one script loaded in KWin through calls on the session bus, each blocking until KWin
 * answers or the timeout passes. Load sets up a watch on KWin's name and makes the first try
 * itself; later tries start from the watch, when an owner appears, or from TryAgain, when the
 * timer has run out. A failed try goes to RetryLater, which arms the timer until the tries are
 * used up.
 */
#include "KWinScript.h"

#include <sys/timerfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "NameOwnerWatch.h"
#include "SessionBus.h"

namespace orvane {

namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kScripting = "org.kde.kwin.Scripting";
constexpr const char* kScript = "org.kde.kwin.Script";
// KWin answers at once; a KWin that hangs must not hold the follower for long
constexpr uint64_t kCallMicroseconds = 5'000'000;
// A starting KWin sets up its scripting within a second or two; ten seconds of tries
constexpr long kRetryNanoseconds = 200'000'000;
constexpr int kTries = 50;

// Calls `method` of KWin's object `path`; its reply (to unref) or none with
// `error` set.
sd_bus_message* Call(SessionBus& bus, const std::string& path, const char* interface, const char* method,
                     const char* types, const char* first, const char* second, sd_bus_error* error) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    int made = sd_bus_message_new_method_call(bus.Get(), &call, kKWin, path.c_str(), interface, method);
    if (made >= 0 && *types)
        made = second ? sd_bus_message_append(call, types, first, second)
                      : sd_bus_message_append(call, types, first);
    if (made >= 0) made = sd_bus_call(bus.Get(), call, kCallMicroseconds, error, &reply);
    // A failure that brought no error reply gets an error made from its errno, so a null return
    // comes with something Why can put into words.
    if (made < 0 && !sd_bus_error_is_set(error)) sd_bus_error_set_errno(error, made);
    sd_bus_message_unref(call);
    return made < 0 ? nullptr : reply;
}

std::string Why(const sd_bus_error& error) { return error.message ? error.message : error.name; }

}  // namespace

std::unique_ptr<KWinScript> KWinScript::Load(SessionBus& bus, const std::filesystem::path& file,
                                             const std::string& name,
                                             std::function<void(const std::string&)> complain,
                                             std::string& error) {
    std::unique_ptr<KWinScript> script(new KWinScript(bus, file, name, std::move(complain)));
    KWinScript* self = script.get();
    script->m_kwin = NameOwnerWatch::Watch(
        bus, kKWin,
        [self](const std::string& owner) {
            if (owner.empty()) return;
            // A KWin that came back gets the full number of tries, even when the one before it
            // used them up.
            self->m_tries = 0;
            self->m_refused = false;
            self->TryLoad();
        },
        error);
    if (!script->m_kwin) return nullptr;
    script->TryLoad();
    return script;
}

KWinScript::KWinScript(SessionBus& bus, std::filesystem::path file, std::string name,
                       std::function<void(const std::string&)> complain)
    : m_bus(bus),
      m_file(std::move(file)),
      m_name(std::move(name)),
      m_complain(std::move(complain)),
      m_retry(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

KWinScript::~KWinScript() {
    // m_kwin is null when Load could not set up the watch; without an owner there is no KWin to
    // unload from.
    if (m_kwin && !m_kwin->Owner().empty()) Unload();
    if (m_retry >= 0) close(m_retry);
}

void KWinScript::TryAgain() {
    uint64_t expirations = 0;
    // The timer does not block, so a call before it has run out does nothing. With no KWin on the
    // bus the try is dropped, and the watch starts over when an owner appears.
    if (read(m_retry, &expirations, sizeof expirations) > 0 && !m_kwin->Owner().empty()) TryLoad();
}

void KWinScript::TryLoad() {
    std::string why;
    if (!LoadIntoKWin(why)) RetryLater(why);
}

void KWinScript::RetryLater(const std::string& why) {
    // The 50th failure since the last reset gives up; the 49 before it each wait 200 ms, about 9.8
    // seconds in all besides the calls themselves.
    if (++m_tries >= kTries) {
        m_refused = true;
        return m_complain(why);
    }
    // The zero interval makes the timer fire once; the next failure arms it anew.
    const itimerspec when{{0, 0}, {0, kRetryNanoseconds}};
    timerfd_settime(m_retry, 0, &when, nullptr);
}

bool KWinScript::LoadIntoKWin(std::string& error) {
    // a follower that was killed left its script behind
    Unload();
    sd_bus_error failure{};
    sd_bus_message* reply =
        Call(m_bus, "/Scripting", kScripting, "loadScript", "ss", m_file.c_str(), m_name.c_str(), &failure);
    int32_t id = -1;
    if (reply) sd_bus_message_read(reply, "i", &id);
    sd_bus_message_unref(reply);
    // The id stays -1 when there is no reply; 0 is a valid id.
    if (id < 0) {
        error = "KWin did not load its focus script " + m_file.string() +
                (sd_bus_error_is_set(&failure) ? ": " + Why(failure) : std::string());
        sd_bus_error_free(&failure);
        return false;
    }
    // Plasma 6 names the script's object /Scripting/ScriptN, Plasma 5 /N
    for (const std::string& path : {"/Scripting/Script" + std::to_string(id), "/" + std::to_string(id)}) {
        // sd-bus wants an empty error for a new call, so the failure of the first path is cleared
        // before the second is tried.
        sd_bus_error_free(&failure);
        reply = Call(m_bus, path, kScript, "run", "", nullptr, nullptr, &failure);
        const bool started = reply != nullptr;
        sd_bus_message_unref(reply);
        if (started) return true;
        // Only an unknown object, method or interface leads on to the other path; any other
        // failure is kept for the message below.
        if (!sd_bus_error_has_names(&failure, SD_BUS_ERROR_UNKNOWN_OBJECT, SD_BUS_ERROR_UNKNOWN_METHOD,
                                    SD_BUS_ERROR_UNKNOWN_INTERFACE))
            break;
    }
    error = "KWin did not start its focus script: " + Why(failure);
    sd_bus_error_free(&failure);
    Unload();
    return false;
}

void KWinScript::Unload() {
    sd_bus_error failure{};
    // Errors are dropped, since LoadIntoKWin also calls this when there may be nothing to unload.
    sd_bus_message_unref(
        Call(m_bus, "/Scripting", kScripting, "unloadScript", "s", m_name.c_str(), nullptr, &failure));
    sd_bus_error_free(&failure);
}

}  // namespace orvane
