/*
 * Puts the follower on the session bus and turns bus calls into calls on the control, the menu and
 * the focus reports. sd-bus enters through static handlers with the service as their userdata.
 * Selections go to the control and come back through Answer, which picks the reply or the error.
 * Property reads are answered from m_state, a copy of the last state given to Update, so they
 * never reach the control. Serve comes first; until TakeReportsFrom has succeeded each focus
 * report is refused, and until SetControl each well-formed selection ends as NoMouse.
 */
#include "FollowerService.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <vector>

#include "FocusReports.h"
#include "FollowerMenu.h"
#include "NameOwnerWatch.h"
#include "SessionBus.h"
#include "WideText.h"

namespace orvane {

namespace {

// These names travel in the error replies, so a client can tell the cases apart without reading
// the message text; renaming one breaks such a client.
constexpr const char* kBusyError = "org.orvane.Orvane2.Error.Busy";
constexpr const char* kNoMouseError = "org.orvane.Orvane2.Error.NoMouse";
constexpr const char* kFailedError = "org.orvane.Orvane2.Error.Failed";
constexpr const char* kNoSuchProfileError = "org.orvane.Orvane2.Error.NoSuchProfile";

FollowerService& Of(void* self) { return *static_cast<FollowerService*>(self); }

// The bus refuses a text that is not UTF-8, and with it the whole GetAll or
// PropertiesChanged: what the sources missed is mended here.
int AppendText(sd_bus_message* reply, const std::string& text) {
    return sd_bus_message_append(reply, "s", WellFormedUtf8(text).c_str());
}

// wellFormed is filled completely before a pointer is taken from it: a later push_back could move
// the strings and leave c_str() pointers dangling. The list ends with a null pointer, so no texts
// at all still gives a valid, empty "as".
int AppendStrings(sd_bus_message* reply, const std::vector<std::string>& texts) {
    std::vector<std::string> wellFormed;
    std::vector<const char*> strings;
    for (const std::string& text : texts) wellFormed.push_back(WellFormedUtf8(text));
    for (const std::string& text : wellFormed) strings.push_back(text.c_str());
    strings.push_back(nullptr);
    return sd_bus_message_append_strv(reply, const_cast<char**>(strings.data()));
}

}  // namespace

// the vtable takes its entries by these macros, which sd-bus defines as casts
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const sd_bus_vtable* FollowerService::Vtable() {
    // With this flag PropertiesChanged carries the new value itself, which sd-bus fetches through
    // the getter.
    constexpr uint64_t kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
    // Static because sd-bus keeps the pointer for as long as the object is registered. A new
    // property needs an entry here, a comparison in Update and a branch in OnProperty.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ReportFocus", "as", "", OnReportFocus, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SelectProfile", "u", "", OnSelectProfile, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SelectLibraryProfile", "s", "", OnSelectLibraryProfile, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SetFollowing", "b", "", OnSetFollowing, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("LibraryProfiles", "", "as", OnLibraryProfiles, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("MenuTexts", "", "a{ss}", OnMenuTexts, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_PROPERTY("ActiveProfile", "u", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("ProfileCount", "u", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("MouseConnected", "b", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("Application", "s", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("Rule", "s", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("Following", "b", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("Focused", "as", OnProperty, 0, kChanges),
        SD_BUS_PROPERTY("FocusSource", "s", OnProperty, 0, kChanges),
        SD_BUS_VTABLE_END};
    return vtable;
}
#pragma GCC diagnostic pop

// The service exists before the registrations because its address is their userdata. The name is
// taken last, so whoever sees the name appear finds the object already there. On each failure the
// unique_ptr destroys the service, and its destructor withdraws what was registered.
std::unique_ptr<FollowerService> FollowerService::Serve(SessionBus& bus, FocusReports& reports,
                                                        const char* name, std::string& error) {
    std::unique_ptr<FollowerService> service(new FollowerService(bus, reports));
    // KWin's scripts call with a list of variants: taken before the vtable, which wants strings
    int added = sd_bus_add_object(bus.Get(), &service->m_variantReports, kPath, OnReportFocusAsVariants,
                                  service.get());
    if (added >= 0)
        added = sd_bus_add_object_vtable(bus.Get(), &service->m_object, kPath, kInterface, Vtable(),
                                         service.get());
    if (added < 0) {
        error = std::string("cannot serve the follower on the session bus: ") + std::strerror(-added);
        return nullptr;
    }
    std::string who;
    // TakeName fills `who` in two ways: for Held it is only a phrase such as "process 1234", which
    // the sentence here is built around; for Refused it is the whole error text and is passed on
    // as it is.
    switch (bus.TakeName(name, who)) {
        case SessionBus::Taking::Taken:
            return service;
        case SessionBus::Taking::Held:
            error = (std::strcmp(name, kName) == 0 ? "a follower runs in this session already: "
                                                   : "another program reads the focus now: ") +
                    who + " has " + name;
            return nullptr;
        case SessionBus::Taking::Refused:
            break;
    }
    error = who;
    return nullptr;
}

// Both are kept as references, so the bus and the reports must outlive the service.
FollowerService::FollowerService(SessionBus& bus, FocusReports& reports) : m_bus(bus), m_reports(reports) {}

bool FollowerService::TakeReportsFrom(const std::string& name, std::string& error) {
    // No callback is given, as the owner is only looked up when a report comes in. The new watch
    // replaces the former one even when it is null, and TakeReport then refuses everybody.
    m_reporter = NameOwnerWatch::Watch(m_bus, name, {}, error);
    return m_reporter != nullptr;
}

// Dropping the slots ends the registrations, so sd-bus cannot call a handler with a destroyed
// service. A slot that Serve never got to is null, which the unref accepts.
FollowerService::~FollowerService() {
    sd_bus_slot_unref(m_object);
    sd_bus_slot_unref(m_variantReports);
}

void FollowerService::Update(const FollowerState& state) {
    // An unchanged state sends no signal. FollowerState compares the same eight fields as the
    // lines below, so past this point at least one name is in the list.
    if (state == m_state) return;
    std::vector<const char*> changed;
    if (state.activeProfile != m_state.activeProfile) changed.push_back("ActiveProfile");
    if (state.profileCount != m_state.profileCount) changed.push_back("ProfileCount");
    if (state.mouseConnected != m_state.mouseConnected) changed.push_back("MouseConnected");
    if (state.application != m_state.application) changed.push_back("Application");
    if (state.rule != m_state.rule) changed.push_back("Rule");
    if (state.following != m_state.following) changed.push_back("Following");
    if (state.focused != m_state.focused) changed.push_back("Focused");
    if (state.focusSource != m_state.focusSource) changed.push_back("FocusSource");
    changed.push_back(nullptr);
    // Stored before the signal goes out: sd-bus calls OnProperty for each name while it builds the
    // message, and that reads m_state. When the profile goes from 2 to 3, the other order would
    // announce ActiveProfile as 2.
    m_state = state;
    // the getters never fail (their texts are made UTF-8), so no property keeps the others out
    sd_bus_emit_properties_changed_strv(m_bus.Get(), kPath, kInterface, const_cast<char**>(changed.data()));
}

int FollowerService::OnReportFocus(sd_bus_message* message, void* self, sd_bus_error* error) {
    return Of(self).TakeReport(message, false, error);
}

// Runs for each call to the object's path, before the vtable. Returning 0 leaves the message
// unhandled, so a ReportFocus with "as", a property read or another method goes on to the vtable;
// only the "av" form is taken here.
int FollowerService::OnReportFocusAsVariants(sd_bus_message* message, void* self, sd_bus_error* error) {
    if (!sd_bus_message_is_method_call(message, kInterface, "ReportFocus") ||
        !sd_bus_message_has_signature(message, "av"))
        return 0;
    return Of(self).TakeReport(message, true, error);
}

// Shared by both forms of ReportFocus. The ids gather in a local list and are handed over only
// after the whole message was read, so a refused report leaves the earlier focus as it was.
int FollowerService::TakeReport(sd_bus_message* message, bool asVariants, sd_bus_error* error) {
    const char* sender = sd_bus_message_get_sender(message);
    // The sender is the unique name that the bus daemon puts on the message, and it is compared
    // with the current owner of the chosen name. While that name has no owner, OwnedBy is false
    // for everyone.
    if (!m_reporter || !m_reporter->OwnedBy(sender))
        return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED,
                                "only the desktop shell the follower chose reports the focus");
    FocusIds ids;
    size_t count = 0;
    // read one by one, so an oversized list is refused before it is taken in
    if (sd_bus_message_enter_container(message, 'a', asVariants ? "v" : "s") <= 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "ReportFocus takes a list of ids");
    for (;;) {
        // Each id in an "av" list sits in a variant of its own that must be entered and left
        // again. The end of the list therefore shows here, as 0 from entering, while for "as" it
        // shows as 0 from the read below.
        if (asVariants) {
            const int entered = sd_bus_message_enter_container(message, 'v', "s");
            if (entered == 0) break;
            if (entered < 0)
                return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "an id is not a string");
        }
        // Points into the message and is not freed here; push_back makes the copy that outlives
        // it.
        const char* id = nullptr;
        const int read = sd_bus_message_read_basic(message, 's', &id);
        if (read == 0) break;
        if (read < 0) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "an id is not a string");
        // Counts the skipped ids as well: with kMaxIds at 8, a ninth entry refuses the report even
        // if some before it were empty or too long.
        if (++count > kMaxIds)
            return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "at most %zu ids", kMaxIds);
        // an over-long id is no id a rule is written for; the others still count
        if (*id && std::strlen(id) <= kMaxIdBytes) ids.push_back(id);
        if (asVariants) sd_bus_message_exit_container(message);
    }
    // An empty list is reported too, as a focus without ids. The report must be stored before
    // FocusReported, which tells the control to take it now.
    m_reports.Report(std::move(ids));
    if (m_control) {
        m_control->FocusReported();
        Update(m_control->State());
    }
    return sd_bus_reply_method_return(message, "");
}

int FollowerService::OnSelectProfile(sd_bus_message* message, void* self, sd_bus_error* error) {
    FollowerService& service = Of(self);
    uint32_t profile = 0;
    if (sd_bus_message_read(message, "u", &profile) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "SelectProfile takes a profile number");
    // The number is not checked against the profile count here; the control decides and answers
    // OutOfRange.
    const auto selection =
        service.m_control ? service.m_control->SelectProfile(profile) : FollowerControl::Selection::NoMouse;
    return service.Answer(message, selection, error);
}

int FollowerService::OnSelectLibraryProfile(sd_bus_message* message, void* self, sd_bus_error* error) {
    FollowerService& service = Of(self);
    const char* name = nullptr;
    if (sd_bus_message_read(message, "s", &name) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "SelectLibraryProfile takes a name");
    const auto selection = service.m_control ? service.m_control->SelectLibraryProfile(name)
                                             : FollowerControl::Selection::NoMouse;
    return service.Answer(message, selection, error);
}

int FollowerService::Answer(sd_bus_message* message, FollowerControl::Selection selection,
                            sd_bus_error* error) {
    // Updated before the answer, so the changes are announced ahead of the reply and the
    // OutOfRange text below uses the current count: with five profiles it says "1 to 5".
    if (m_control) Update(m_control->State());
    switch (selection) {
        case FollowerControl::Selection::Selected:
            return sd_bus_reply_method_return(message, "");
        case FollowerControl::Selection::OutOfRange:
            return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "the mouse has profiles 1 to %u",
                                     m_state.profileCount);
        case FollowerControl::Selection::NoSuchProfile:
            return sd_bus_error_set(error, kNoSuchProfileError, "the library has no profile of that name");
        case FollowerControl::Selection::Busy:
            return sd_bus_error_set(error, kBusyError, "another program is using the mouse");
        case FollowerControl::Selection::NoMouse:
            return sd_bus_error_set(error, kNoMouseError, "no mouse is connected");
        case FollowerControl::Selection::Failed:
            break;
    }
    // Failed ends here. sd_bus_error_set returns a negative number, which makes sd-bus send the
    // filled error as the reply.
    return sd_bus_error_set(error, kFailedError, "the mouse did not take the profile");
}

int FollowerService::OnSetFollowing(sd_bus_message* message, void* self, sd_bus_error* error) {
    FollowerService& service = Of(self);
    // An int and not a bool, because sd-bus writes a whole int for "b".
    int following = 0;
    if (sd_bus_message_read(message, "b", &following) < 0)
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "SetFollowing takes true or false");
    if (service.m_control) {
        service.m_control->SetFollowing(following != 0);
        service.Update(service.m_control->State());
    }
    return sd_bus_reply_method_return(message, "");
}

// Once a step fails, status stays negative and the later steps are skipped; returned from the
// handler, it becomes an error reply. The unref drops only this function's reference, as sending
// takes its own.
int FollowerService::OnLibraryProfiles(sd_bus_message* message, void* self, sd_bus_error*) {
    const FollowerMenu* menu = Of(self).m_menu;
    sd_bus_message* reply = nullptr;
    int status = sd_bus_message_new_method_return(message, &reply);
    if (status >= 0)
        status = AppendStrings(reply, menu ? menu->LibraryProfiles() : std::vector<std::string>{});
    if (status >= 0) status = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return status;
}

int FollowerService::OnMenuTexts(sd_bus_message* message, void* self, sd_bus_error*) {
    const FollowerMenu* menu = Of(self).m_menu;
    sd_bus_message* reply = nullptr;
    int status = sd_bus_message_new_method_return(message, &reply);
    // Opened and closed even without a menu, so the caller gets an empty dictionary of the
    // promised type.
    if (status >= 0) status = sd_bus_message_open_container(reply, 'a', "{ss}");
    if (menu)
        for (const auto& [key, text] : menu->MenuTexts())
            // a string file of the user's may hold what is not UTF-8, which the bus refuses
            if (status >= 0)
                status = sd_bus_message_append(reply, "{ss}", WellFormedUtf8(key).c_str(),
                                               WellFormedUtf8(text).c_str());
    if (status >= 0) status = sd_bus_message_close_container(reply);
    if (status >= 0) status = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return status;
}

int FollowerService::OnProperty(sd_bus*, const char*, const char*, const char* property,
                                sd_bus_message* reply, void* self, sd_bus_error*) {
    const FollowerState& state = Of(self).m_state;
    // As a string_view, the comparisons below look at the characters and not at the pointers.
    const std::string_view name = property;
    if (name == "ActiveProfile") return sd_bus_message_append(reply, "u", state.activeProfile);
    if (name == "ProfileCount") return sd_bus_message_append(reply, "u", state.profileCount);
    if (name == "MouseConnected") return sd_bus_message_append(reply, "b", int(state.mouseConnected));
    if (name == "Application") return AppendText(reply, state.application);
    if (name == "Rule") return AppendText(reply, state.rule);
    if (name == "Following") return sd_bus_message_append(reply, "b", int(state.following));
    if (name == "Focused") return AppendStrings(reply, state.focused);
    // Whatever matched no name above is answered as FocusSource, so a new property without its own
    // branch would give this text.
    return AppendText(reply, state.focusSource);
}

}  // namespace orvane
