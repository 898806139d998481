/*
 * Follows the activated window of a wlroots compositor by listening to its foreign-toplevel
 * events. Open binds the manager through the registry, and the C callbacks then pass each event to
 * the source that was registered as their data. App id and state collect in a window's pending
 * fields until Done copies them over, after which UpdateFocused derives the ids from the active
 * window. Handlers run only while events are dispatched, that is in Open's round trips and in
 * Drain, so Drain can tell a change by comparing the ids before and after.
 */
#include "WaylandFocusSource.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "WideText.h"
#include "foreign-toplevel-client.h"

namespace orvane {

namespace {

// the newest version whose events the protocol file lists
constexpr uint32_t kManagerVersion = 3;

using Toplevel = WaylandFocusSource::Toplevel;

Toplevel& Of(void* data) { return *static_cast<Toplevel*>(data); }

void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    // the protocol promises UTF-8, which a client need not keep
    Of(data).pendingAppId = WellFormedUtf8(appId ? appId : "");
}
void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
// Each state event carries the full set of states, so a window whose array lacks "activated" has
// lost it; the flag is computed afresh rather than switched on.
void OnState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    const auto* state = static_cast<const uint32_t*>(states->data);
    const size_t count = states->size / sizeof(uint32_t);
    Of(data).pendingActivated =
        std::find(state, state + count, uint32_t(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)) !=
        state + count;
}
void OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) { Of(data).source->Done(Of(data)); }
void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1*) { Of(data).source->Closed(Of(data)); }
void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// The entries stand in the order of the protocol's events, which is how the library picks the
// callback; OnOutput fills two places, for entering and for leaving an output.
const zwlr_foreign_toplevel_handle_v1_listener kToplevelEvents = {
    OnTitle, OnAppId, OnOutput, OnOutput, OnState, OnDone, OnClosed, OnParent,
};

void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    static_cast<WaylandFocusSource*>(data)->Add(handle);
}
void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    static_cast<WaylandFocusSource*>(data)->Finished();
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerEvents = {OnToplevel, OnFinished};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0) return;
    auto* source = static_cast<WaylandFocusSource*>(data);
    // Binding a higher version than the compositor offers is a protocol error, and a higher one
    // than the listener covers could bring events without a callback: an offer of 2 binds 2, an
    // offer of 5 binds 3.
    source->SetManager(static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion))));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryEvents = {OnGlobal, OnGlobalRemove};

}  // namespace

std::unique_ptr<WaylandFocusSource> WaylandFocusSource::Open(const std::string& display,
                                                             FocusProblem& problem) {
    const char* name = display.empty() ? std::getenv("WAYLAND_DISPLAY") : display.c_str();
    const std::string shown = name ? name : "";
    if (shown.empty()) {
        problem = {FocusLack::NoDisplay, "no Wayland display (WAYLAND_DISPLAY is not set)"};
        return nullptr;
    }
    wl_display* connection = wl_display_connect(name);
    if (!connection) {
        problem = {FocusLack::DisplayUnreachable, "cannot connect to the Wayland display " + shown};
        return nullptr;
    }
    // From here the source owns the connection, so the early returns below disconnect through its
    // destructor.
    std::unique_ptr<WaylandFocusSource> source(new WaylandFocusSource(connection));
    source->m_registry = wl_display_get_registry(connection);
    // The listener must be in place before the first round trip dispatches the globals, since
    // OnGlobal sets the m_manager that the condition below tests.
    wl_registry_add_listener(source->m_registry, &kRegistryEvents, source.get());
    // the first round trip lists the globals, the second the windows and their state
    if (wl_display_roundtrip(connection) < 0 || (source->m_manager && wl_display_roundtrip(connection) < 0)) {
        problem = {FocusLack::DisplayUnreachable, "the Wayland display " + shown + " closed the connection"};
        return nullptr;
    }
    if (!source->m_manager) {
        problem = {FocusLack::NoForeignToplevel,
                   "the compositor of the Wayland display " + shown +
                       " does not offer foreign-toplevel management (zwlr_foreign_toplevel_manager_v1, as "
                       "wlroots compositors such as sway, Hyprland, labwc, river and Wayfire do)"};
        return nullptr;
    }
    return source;
}

WaylandFocusSource::WaylandFocusSource(wl_display* display) : m_display(display) {}

WaylandFocusSource::~WaylandFocusSource() {
    // The proxies belong to the connection and so go before it is closed; m_manager is still null
    // when Open gave up for want of one.
    for (Toplevel& toplevel : m_toplevels) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    if (m_registry) wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WaylandFocusSource::SetManager(zwlr_foreign_toplevel_manager_v1* manager) {
    if (m_manager) {  // a second manager global adds nothing
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
        return;
    }
    m_manager = manager;
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &kManagerEvents, this);
}

void WaylandFocusSource::Add(zwlr_foreign_toplevel_handle_v1* handle) {
    // The element's address is handed to the library as callback data and may be kept in m_active.
    // A std::list keeps it valid while other windows come and go; a vector would move its
    // elements.
    Toplevel& toplevel = m_toplevels.emplace_back();
    toplevel.source = this;
    toplevel.handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelEvents, &toplevel);
}

void WaylandFocusSource::Done(Toplevel& toplevel) {
    // The pending values are copied, not moved, because a later "done" may follow a change of one
    // property only, and the others must still hold their last value.
    toplevel.appId = toplevel.pendingAppId;
    toplevel.activated = toplevel.pendingActivated;
    // When focus goes from A to B, B's "done" may come first: m_active is then B, and A's later
    // "done" leaves it alone. If A's comes first, the ids are empty until B's arrives, unless
    // another window is active.
    if (toplevel.activated) {
        m_active = &toplevel;  // the window activated last has the focus
    } else if (m_active == &toplevel) {
        m_active = nullptr;
    }
    UpdateFocused();
}

void WaylandFocusSource::Closed(Toplevel& toplevel) {
    // The pointer is cleared and the handle destroyed before the element is erased, as `toplevel`
    // refers to that element and is dead afterwards.
    if (m_active == &toplevel) m_active = nullptr;
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    m_toplevels.remove_if([&](const Toplevel& t) { return &t == &toplevel; });
    UpdateFocused();
}

void WaylandFocusSource::UpdateFocused() {
    // with several seats another window may still be active
    if (!m_active) {
        const auto other = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                                        [](const Toplevel& t) { return t.activated; });
        if (other != m_toplevels.end()) m_active = &*other;
    }
    // An active window without an app id gives no ids, and no other window is taken in its place.
    m_focused = m_active && !m_active->appId.empty() ? FocusIds{m_active->appId} : FocusIds{};
}

int WaylandFocusSource::Fd() const { return wl_display_get_fd(m_display); }

FocusDrain WaylandFocusSource::Drain() {
    // Copied before the first dispatch, because the handlers change m_focused while they run.
    const FocusIds before = m_focused;
    // the client library's way to read without blocking: events already read
    // are dispatched first, then the socket is read only when it has input
    while (wl_display_prepare_read(m_display) != 0)
        if (wl_display_dispatch_pending(m_display) < 0) return FocusDrain::Disconnected;
    // Once wl_display_prepare_read has succeeded, the read must be either carried out or
    // cancelled, so both branches below end it. The timeout of 0 makes poll return at once.
    pollfd readable{Fd(), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(m_display) < 0) return FocusDrain::Disconnected;
    } else {
        wl_display_cancel_read(m_display);
    }
    // Reading only queues the events; the handlers run here. After the manager's "finished" event
    // no more news of windows comes, so it is reported like a lost connection.
    if (wl_display_dispatch_pending(m_display) < 0 || m_finished) return FocusDrain::Disconnected;
    wl_display_flush(m_display);  // the destroy requests of closed windows
    return m_focused == before ? FocusDrain::Unchanged : FocusDrain::Changed;
}

}  // namespace orvane
