// A test's own connection to a private session bus: it calls the follower's
// object, reads its properties and hears its PropertiesChanged signals, and can
// stand in for KWin (owning org.kde.KWin and answering its scripting calls).
#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvane::test {

class BusPeer {
public:
    explicit BusPeer(const std::string& address);
    ~BusPeer();
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    bool Connected() const { return m_bus != nullptr; }
    // Owns org.kde.KWin and answers /Scripting's loadScript (id 3) and
    // unloadScript and the script object's run, noting each in Calls().
    bool PlayKWin();
    // Takes org.freedesktop.Notifications and answers Notify with ids from 7 on.
    bool PlayNotifications();
    // The notifications shown: "replacing 0: Profile 2 / alpha — rule alpha".
    const std::vector<std::string>& Notifications() const { return m_notifications; }
    // Refuses the next `count` loadScript calls as a KWin still starting does,
    // before its scripting object is there.
    void RefuseLoads(int count) { m_refusedLoads = count; }
    // Owns org.gnome.Shell and answers GetExtensionInfo: the extension runs.
    bool PlayGnomeShell();
    // Owns `name`, as any program of the session may.
    bool Claim(const char* name);
    // "loadScript FILE PLUGIN", "run /Scripting/Script3", "unloadScript PLUGIN",
    // "GetExtensionInfo orvane2@orvane.org"
    const std::vector<std::string>& Calls() const { return m_calls; }

    // The follower's methods: "" when they succeeded, else the error's name.
    // ReportFocus goes to the follower's name, or to `to`.
    std::string ReportFocus(const std::vector<std::string>& ids, const char* to = nullptr);
    // As KWin's scripts send a list: variants holding strings (or `notText`, a number).
    std::string ReportFocusAsVariants(const std::vector<std::string>& ids, bool notText = false);
    std::string SelectProfile(unsigned profile);
    std::string SelectLibraryProfile(const std::string& name);
    std::string SetFollowing(bool following);
    // LibraryProfiles and MenuTexts: "" with the answer in `names` or `texts`,
    // else the error's name.
    std::string LibraryProfiles(std::vector<std::string>& names);
    std::string MenuTexts(std::map<std::string, std::string>& texts);
    // Sends SelectProfile without waiting; its answer joins Answers() ("" or the error's name).
    void SendSelectProfile(unsigned profile);
    const std::vector<std::string>& Answers() const { return m_answers; }

    // GetAll of the follower's interface: "" with the properties' names in
    // `names`, else the error's name.
    std::string GetAll(std::vector<std::string>& names);

    unsigned UnsignedProperty(const char* name);
    bool BoolProperty(const char* name);
    std::string StringProperty(const char* name);
    std::vector<std::string> IdsProperty(const char* name);

    // The names of the follower's properties announced as changed so far.
    const std::vector<std::string>& Announced() const { return m_announced; }
    // Whether the bus has an owner for `name`.
    bool HasOwner(const char* name);

    // Handles the connection's traffic until `done` or `limit` passed.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    void PumpFor(std::chrono::milliseconds time);

private:
    std::string Finish(int status, sd_bus_error& error, sd_bus_message* reply);
    // Calls and lets go of `call`; as Finish says.
    std::string Send(sd_bus_message* call);
    static int OnScripting(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnAnswer(sd_bus_message* message, void* self, sd_bus_error* error);
    // The names of an a{sv} of properties, which `message` is at.
    static std::vector<std::string> PropertyNames(sd_bus_message* message);
    static int OnNotify(sd_bus_message* message, void* self, sd_bus_error* error);

    sd_bus* m_bus = nullptr;
    int m_refusedLoads = 0;
    sd_bus_slot* m_scripting = nullptr;
    sd_bus_slot* m_changes = nullptr;
    sd_bus_slot* m_notify = nullptr;
    std::vector<std::string> m_notifications;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_announced;
    std::vector<std::string> m_answers;
};

}  // namespace orvane::test
