/*
 * Drives one sd-bus connection from both ends: it calls the follower and waits for the answer, and
 * it plays the desktop services the follower calls. The playing methods register a handler and
 * take a bus name; the handlers note what came in the peer's lists, which tests read back.
 * Handlers run only while PumpUntil or PumpFor processes the connection, so a test must pump for
 * calls, signals and late answers to show. Blocking calls end in Finish, which turns the result
 * into an empty string or an error's name and lets go of the reply.
 */
#include "BusPeer.h"

#include <cstring>

namespace orvane::test {

namespace {

// Serves as both the bus name called and the interface of the follower's own methods and
// properties.
constexpr const char* kFollower = "org.orvane.Orvane2.Follower";
constexpr const char* kPath = "/org/orvane/Orvane2/Follower";

}  // namespace

BusPeer::BusPeer(const std::string& address) {
    if (sd_bus_new(&m_bus) < 0) return;
    // Being a bus client makes sd-bus say Hello on starting, which a message bus requires before
    // anything else. A failure here leaves m_bus null, which Connected() reports.
    if (sd_bus_set_address(m_bus, address.c_str()) < 0 || sd_bus_set_bus_client(m_bus, 1) < 0 ||
        sd_bus_start(m_bus) < 0) {
        m_bus = sd_bus_flush_close_unref(m_bus);
        return;
    }
    // The match is on the well-known name, so it can be set before a follower owns that name, and
    // it holds for a later owner too.
    sd_bus_match_signal(m_bus, &m_changes, kFollower, kPath, "org.freedesktop.DBus.Properties",
                        "PropertiesChanged", OnChanged, this);
}

BusPeer::~BusPeer() {
    // The slots go first, since each carries this object as its handler's argument and holds a
    // reference to the bus. Unset ones are null, which sd-bus accepts. The flush then sends
    // replies still queued before the connection closes.
    sd_bus_slot_unref(m_scripting);
    sd_bus_slot_unref(m_changes);
    sd_bus_slot_unref(m_notify);
    sd_bus_flush_close_unref(m_bus);
}

bool BusPeer::PlayNotifications() {
    // The object is there before the name is taken, so whoever sees the name owned finds a
    // handler. Flags of 0 do not queue for the name: if another connection has it, the result is
    // false.
    return sd_bus_add_object(m_bus, &m_notify, "/org/freedesktop/Notifications", OnNotify, this) >= 0 &&
           sd_bus_request_name(m_bus, "org.freedesktop.Notifications", 0) >= 0;
}

int BusPeer::OnNotify(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& peer = *static_cast<BusPeer*>(self);
    // Returning 0 leaves a message to sd-bus, which goes on looking for a handler and answers a
    // call nobody takes with an error.
    if (!sd_bus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) return 0;
    const char *application = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replacing = 0;
    // Reads just the leading five arguments of Notify; those after them do not matter to the
    // recorded text.
    if (sd_bus_message_read(message, "susss", &application, &replacing, &icon, &summary, &body) < 0)
        return sd_bus_reply_method_errorf(message, SD_BUS_ERROR_INVALID_ARGS, "not a notification");
    peer.m_notifications.push_back("replacing " + std::to_string(replacing) + ": " + summary + " / " + body);
    // The size is taken after the push: the first notification gets 6 + 1 = 7, the second 8. A
    // later "replacing 7" thus points at the first.
    return sd_bus_reply_method_return(message, "u", uint32_t(6 + peer.m_notifications.size()));
}

bool BusPeer::PlayKWin() {
    // A fallback at the root takes calls to any path below it, so /Scripting and
    // /Scripting/Script3 both reach OnScripting.
    return sd_bus_add_fallback(m_bus, &m_scripting, "/", OnScripting, this) >= 0 &&
           sd_bus_request_name(m_bus, "org.kde.KWin", 0) >= 0;
}

bool BusPeer::PlayGnomeShell() {
    // Uses the same slot and handler as PlayKWin, so one peer plays one desktop.
    return sd_bus_add_fallback(m_bus, &m_scripting, "/", OnScripting, this) >= 0 && Claim("org.gnome.Shell");
}

bool BusPeer::Claim(const char* name) { return sd_bus_request_name(m_bus, name, 0) >= 0; }

int BusPeer::OnScripting(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& peer = *static_cast<BusPeer*>(self);
    const std::string member = sd_bus_message_get_member(message) ? sd_bus_message_get_member(message) : "";
    const std::string path = sd_bus_message_get_path(message);
    if (member == "GetExtensionInfo") {
        const char* uuid = nullptr;
        sd_bus_message_read(message, "s", &uuid);
        peer.m_calls.push_back("GetExtensionInfo " + std::string(uuid));
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(message, &reply);
        sd_bus_message_append(reply, "a{sv}", 1, "state", "d", 1.0);
        // Given no bus, sd_bus_send uses the one the message was made for.
        const int sent = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return sent;
    }
    if (member == "loadScript") {
        const char *file = nullptr, *plugin = nullptr;
        sd_bus_message_read(message, "ss", &file, &plugin);
        peer.m_calls.push_back("loadScript " + std::string(file) + " " + plugin);
        // Refused loads are noted in m_calls too. After RefuseLoads(2) the count goes 2, 1, 0 over
        // two refusals and the third load succeeds; the first test keeps it from going below 0.
        if (peer.m_refusedLoads > 0 && peer.m_refusedLoads--)
            return sd_bus_reply_method_errorf(message, SD_BUS_ERROR_UNKNOWN_OBJECT, "no /Scripting yet");
        // Script id 3 is what makes /Scripting/Script3 the path that run is accepted on below.
        return sd_bus_reply_method_return(message, "i", 3);
    }
    if (member == "unloadScript") {
        const char* plugin = nullptr;
        sd_bus_message_read(message, "s", &plugin);
        peer.m_calls.push_back("unloadScript " + std::string(plugin));
        return sd_bus_reply_method_return(message, "b", 1);
    }
    if (member == "run" && path == "/Scripting/Script3") {
        peer.m_calls.push_back("run " + path);
        return sd_bus_reply_method_return(message, "");
    }
    return 0;
}

int BusPeer::OnChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    auto& peer = *static_cast<BusPeer*>(self);
    const char* interface = nullptr;
    // Reading the interface moves the message on to the a{sv} that PropertyNames expects to be at.
    if (sd_bus_message_read(message, "s", &interface) < 0) return 0;
    for (const std::string& name : PropertyNames(message)) peer.m_announced.push_back(name);
    return 0;
}

// Gives an empty list if the message is not at an a{sv}. The array itself is not left afterwards,
// so callers read nothing behind it.
std::vector<std::string> BusPeer::PropertyNames(sd_bus_message* message) {
    std::vector<std::string> names;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") <= 0) return names;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        sd_bus_message_read(message, "s", &name);
        names.push_back(name);
        // The value has to be passed over, as sd-bus refuses to leave an entry that is not read to
        // its end.
        sd_bus_message_skip(message, "v");
        sd_bus_message_exit_container(message);
    }
    return names;
}

int BusPeer::OnAnswer(sd_bus_message* message, void* self, sd_bus_error*) {
    const sd_bus_error* error = sd_bus_message_get_error(message);
    static_cast<BusPeer*>(self)->m_answers.push_back(error && error->name ? error->name : "");
    return 0;
}

// The outcome is copied before the error that owns its name is freed. A failure without a D-Bus
// error name gives the errno text instead. Anything wanted from the reply must be read before this
// call.
std::string BusPeer::Finish(int status, sd_bus_error& error, sd_bus_message* reply) {
    std::string outcome = status >= 0 ? "" : error.name ? error.name : std::strerror(-status);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return outcome;
}

std::string BusPeer::Send(sd_bus_message* call) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    // A timeout of 0 means sd-bus's default.
    const int status = sd_bus_call(m_bus, call, 0, &error, &reply);
    sd_bus_message_unref(call);
    return Finish(status, error, reply);
}

std::string BusPeer::ReportFocus(const std::vector<std::string>& ids, const char* to) {
    sd_bus_message* call = nullptr;
    sd_bus_message_new_method_call(m_bus, &call, to ? to : kFollower, kPath, kFollower, "ReportFocus");
    sd_bus_message_open_container(call, 'a', "s");
    for (const std::string& id : ids) sd_bus_message_append(call, "s", id.c_str());
    sd_bus_message_close_container(call);
    return Send(call);
}

// With notText each id is replaced by the number 7, so only the count of ids matters.
std::string BusPeer::ReportFocusAsVariants(const std::vector<std::string>& ids, bool notText) {
    sd_bus_message* call = nullptr;
    sd_bus_message_new_method_call(m_bus, &call, kFollower, kPath, kFollower, "ReportFocus");
    sd_bus_message_open_container(call, 'a', "v");
    for (const std::string& id : ids)
        notText ? sd_bus_message_append(call, "v", "u", 7u)
                : sd_bus_message_append(call, "v", "s", id.c_str());
    sd_bus_message_close_container(call);
    return Send(call);
}

std::string BusPeer::SelectProfile(unsigned profile) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const int status =
        sd_bus_call_method(m_bus, kFollower, kPath, kFollower, "SelectProfile", &error, &reply, "u", profile);
    return Finish(status, error, reply);
}

std::string BusPeer::SelectLibraryProfile(const std::string& name) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const int status = sd_bus_call_method(m_bus, kFollower, kPath, kFollower, "SelectLibraryProfile", &error,
                                          &reply, "s", name.c_str());
    return Finish(status, error, reply);
}

std::string BusPeer::SetFollowing(bool following) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    // sd-bus takes a D-Bus boolean as an int in its variable arguments.
    const int status = sd_bus_call_method(m_bus, kFollower, kPath, kFollower, "SetFollowing", &error, &reply,
                                          "b", int(following));
    return Finish(status, error, reply);
}

std::string BusPeer::LibraryProfiles(std::vector<std::string>& names) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const int status =
        sd_bus_call_method(m_bus, kFollower, kPath, kFollower, "LibraryProfiles", &error, &reply, "");
    char** strings = nullptr;
    // The array and each string in it belong to the caller, hence the two kinds of free. Names are
    // appended, so a test that asks twice clears its vector in between.
    if (status >= 0 && sd_bus_message_read_strv(reply, &strings) >= 0) {
        for (char** name = strings; name && *name; ++name) {
            names.push_back(*name);
            free(*name);
        }
        free(strings);
    }
    return Finish(status, error, reply);
}

std::string BusPeer::MenuTexts(std::map<std::string, std::string>& texts) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const int status =
        sd_bus_call_method(m_bus, kFollower, kPath, kFollower, "MenuTexts", &error, &reply, "");
    if (status >= 0 && sd_bus_message_enter_container(reply, 'a', "{ss}") > 0) {
        const char *key = nullptr, *text = nullptr;
        while (sd_bus_message_read(reply, "{ss}", &key, &text) > 0) texts[key] = text;
    }
    return Finish(status, error, reply);
}

// Without a slot to keep, the pending call belongs to the connection; OnAnswer gets its result
// during a later pump.
void BusPeer::SendSelectProfile(unsigned profile) {
    sd_bus_call_method_async(m_bus, nullptr, kFollower, kPath, kFollower, "SelectProfile", OnAnswer, this, "u",
                             profile);
}

std::string BusPeer::GetAll(std::vector<std::string>& names) {
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    const int status = sd_bus_call_method(m_bus, kFollower, kPath, "org.freedesktop.DBus.Properties", "GetAll",
                                          &error, &reply, "s", kFollower);
    if (status >= 0) names = PropertyNames(reply);
    return Finish(status, error, reply);
}

// A property that cannot be read gives 0, just as one holding 0 does.
unsigned BusPeer::UnsignedProperty(const char* name) {
    uint32_t value = 0;
    sd_bus_get_property_trivial(m_bus, kFollower, kPath, kFollower, name, nullptr, 'u', &value);
    return value;
}

bool BusPeer::BoolProperty(const char* name) {
    int value = 0;
    sd_bus_get_property_trivial(m_bus, kFollower, kPath, kFollower, name, nullptr, 'b', &value);
    return value != 0;
}

std::string BusPeer::StringProperty(const char* name) {
    char* value = nullptr;
    sd_bus_get_property_string(m_bus, kFollower, kPath, kFollower, name, nullptr, &value);
    // "(none)" tells a failed read from a property that is an empty string.
    std::string text = value ? value : "(none)";
    free(value);
    return text;
}

std::vector<std::string> BusPeer::IdsProperty(const char* name) {
    char** value = nullptr;
    sd_bus_get_property_strv(m_bus, kFollower, kPath, kFollower, name, nullptr, &value);
    std::vector<std::string> ids;
    for (char** id = value; id && *id; ++id) {
        ids.push_back(*id);
        free(*id);
    }
    free(value);
    return ids;
}

// Asks the bus itself, so it works whether or not the name has an owner; a failed call counts as
// no owner.
bool BusPeer::HasOwner(const char* name) {
    sd_bus_message* reply = nullptr;
    const int status = sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s", name);
    int has = 0;
    if (status >= 0) sd_bus_message_read(reply, "b", &has);
    sd_bus_message_unref(reply);
    return has != 0;
}

// The condition is tested before the deadline, so one already met succeeds even with no time left.
bool BusPeer::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Handles everything queued before sleeping, testing the condition again after each step.
        if (sd_bus_process(m_bus, nullptr) > 0) continue;
        // Waits at most 20 ms (the unit is microseconds), because conditions such as a child's
        // exit or a clock's time bring no bus message to wake it.
        sd_bus_wait(m_bus, 20000);
    }
    return true;
}

void BusPeer::PumpFor(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    // The extra second keeps the limit behind the condition: for 500 ms the condition is met at
    // 500 and the limit lies at 1500.
    PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, time + std::chrono::seconds(1));
}

}  // namespace orvane::test
