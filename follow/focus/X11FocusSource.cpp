#include "X11FocusSource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "WideText.h"

namespace orvane {

namespace {

// WM_CLASS holds two short names; more is not a class
constexpr uint32_t kLongestClassWords = 256;
constexpr uint32_t kMostSupportedAtoms = 4096;

template <class T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

XcbReply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type, uint32_t words) {
    return XcbReply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, words), nullptr));
}

// The first window a WINDOW property names; none when it is unset or malformed.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const auto reply = Property(c, window, property, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// WM_CLASS is "instance\0class\0" in Latin-1 (a STRING); the pieces that are
// not empty, each once, in UTF-8.
FocusIds ClassOf(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = Property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kLongestClassWords);
    if (!reply || reply->format != 8) return {};
    const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    FocusIds ids;
    for (int at = 0; at < length && ids.size() < 2;) {
        const void* nul = std::memchr(value + at, '\0', size_t(length - at));
        const int end = nul ? int(static_cast<const char*>(nul) - value) : length;
        std::string id = Utf8FromLatin1(std::string_view(value + at, size_t(std::max(end - at, 0))));
        if (!id.empty() && (ids.empty() || ids.front() != id)) ids.push_back(std::move(id));
        at = end + 1;
    }
    return ids;
}

}  // namespace

std::unique_ptr<X11FocusSource> X11FocusSource::Open(const std::string& display, std::string& error) {
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    const std::string shown = name ? name : "";
    if (shown.empty()) {
        error = "no X display (DISPLAY is not set)";
        return nullptr;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        error = "cannot open the X display " + shown;
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        error = "the X display " + shown + " has no screen " + std::to_string(screenNumber);
        return nullptr;
    }
    const Atoms atoms{Intern(connection, "_NET_ACTIVE_WINDOW"),
                      Intern(connection, "_NET_SUPPORTING_WM_CHECK"), Intern(connection, "_NET_SUPPORTED")};
    std::unique_ptr<X11FocusSource> source(new X11FocusSource(connection, screens.data->root, atoms));
    const std::string missing = source->MissingWindowManager();
    if (!missing.empty()) {
        error = "the X display " + shown + " " + missing;
        return nullptr;
    }
    // the window manager changes the property; its PropertyNotify is what wakes us
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, source->m_root, XCB_CW_EVENT_MASK, &events);
    source->ReadFocused();
    xcb_flush(connection);
    return source;
}

X11FocusSource::X11FocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms)
    : m_connection(connection), m_root(root), m_atoms(atoms) {}

X11FocusSource::~X11FocusSource() { xcb_disconnect(m_connection); }

std::string X11FocusSource::MissingWindowManager() {
    const char* none = "has no EWMH window manager (_NET_SUPPORTING_WM_CHECK is not set on its root window)";
    if (m_atoms.activeWindow == XCB_ATOM_NONE || m_atoms.supportingWmCheck == XCB_ATOM_NONE) return none;
    // a window manager that died leaves the root's property behind, naming a
    // window that no longer names itself
    const auto check = WindowProperty(m_connection, m_root, m_atoms.supportingWmCheck);
    if (!check || WindowProperty(m_connection, *check, m_atoms.supportingWmCheck) != check) return none;
    const auto supported =
        Property(m_connection, m_root, m_atoms.supported, XCB_ATOM_ATOM, kMostSupportedAtoms);
    if (supported && supported->type == XCB_ATOM_ATOM && supported->format == 32) {
        const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (listed[i] == m_atoms.activeWindow) return {};
    }
    return "has a window manager that does not publish the active window (_NET_ACTIVE_WINDOW is not in "
           "_NET_SUPPORTED)";
}

int X11FocusSource::Fd() const { return xcb_get_file_descriptor(m_connection); }

FocusDrain X11FocusSource::Drain() {
    const FocusIds before = m_focused;
    // reading the active window waits for replies, and xcb queues the events
    // that come meanwhile: they are taken before the descriptor is waited on again
    for (bool activeChanged = true; activeChanged;) {
        activeChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == m_atoms.activeWindow)
                activeChanged = true;
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) return FocusDrain::Disconnected;
        if (activeChanged) ReadFocused();
    }
    return m_focused == before ? FocusDrain::Unchanged : FocusDrain::Changed;
}

void X11FocusSource::ReadFocused() {
    const auto active = WindowProperty(m_connection, m_root, m_atoms.activeWindow);
    m_focused = active && *active != XCB_WINDOW_NONE ? ClassOf(m_connection, *active) : FocusIds{};
}

}  // namespace orvane
