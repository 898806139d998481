/*
 * Wraps the xcb calls that the X focus sources share: connecting, interning atoms, reading typed
 * properties and draining events. The property readers go through ReadProperty, which waits for
 * the server's reply, and check the format before they touch the value, so a missing property or
 * one of another format ends as an empty result. TakePropertyChanges empties the event queue and
 * has the caller reread when a property that counts has changed.
 */
#include "XcbProperties.h"

#include <algorithm>
#include <cstring>

#include "WideText.h"

namespace orvane {

namespace {

// WM_CLASS holds two short names; more is not a class
constexpr uint32_t kLongestClassWords = 256;

}  // namespace

// On success the caller takes over the open connection; the failing paths close it here and leave
// the reason in `error`.
std::optional<XcbDisplay> ConnectXcbDisplay(const std::string& display, std::string& error) {
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    XcbDisplay opened;
    opened.name = name ? name : "";
    if (opened.name.empty()) {
        error = "no X display (DISPLAY is not set)";
        return std::nullopt;
    }
    int screenNumber = 0;
    opened.connection = xcb_connect(opened.name.c_str(), &screenNumber);
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object still has to be disconnected.
    if (xcb_connection_has_error(opened.connection)) {
        xcb_disconnect(opened.connection);
        error = "cannot open the X display " + opened.name;
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened.connection));
    // For ":0.1" the screen number is 1 and the iterator moves on once; on a display with a single
    // screen nothing remains then, and the call fails below.
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(opened.connection);
        error = "the X display " + opened.name + " has no screen " + std::to_string(screenNumber);
        return std::nullopt;
    }
    opened.root = screens.data->root;
    return opened;
}

// The 0 lets the server create an atom it does not know, so XCB_ATOM_NONE here means that the
// request failed.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Lengths are in 32-bit words, whatever the property's format. An error, such as a window that has
// closed meanwhile, comes back as a null reply.
XcbReply<xcb_get_property_reply_t> ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                                xcb_atom_t type, uint32_t words) {
    return XcbReply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, words), nullptr));
}

std::optional<xcb_window_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const auto reply = ReadProperty(c, window, property, XCB_ATOM_WINDOW, 1);
    // When the property is of another type, the server answers with that type and no data, so
    // type, format and length are all checked before the value is read.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

std::vector<uint32_t> Words(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, uint32_t most) {
    const auto reply = ReadProperty(c, window, property, XCB_GET_PROPERTY_TYPE_ANY, most);
    if (!reply || reply->format != 32) return {};
    const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(words, words + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<std::string> TextProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        uint32_t most) {
    // Rounded up to whole words: a `most` of 10 asks for 3 words, so up to 12 bytes can come back.
    const auto reply = ReadProperty(c, window, property, XCB_GET_PROPERTY_TYPE_ANY, (most + 3) / 4);
    if (!reply || reply->format != 8) return std::nullopt;
    const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(text, size_t(xcb_get_property_value_length(reply.get())));
}

FocusIds ClassOf(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = ReadProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kLongestClassWords);
    if (!reply || reply->format != 8) return {};
    const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    FocusIds ids;
    // "mpv\0mpv\0" is 8 bytes: the first name ends at 3, the second starts at 4 and is dropped as
    // a duplicate, leaving one id. Empty names are skipped, and a last name without its NUL runs
    // to the end of the value.
    for (int at = 0; at < length && ids.size() < 2;) {
        const void* nul = std::memchr(value + at, '\0', size_t(length - at));
        const int end = nul ? int(static_cast<const char*>(nul) - value) : length;
        std::string id = Utf8FromLatin1(std::string_view(value + at, size_t(std::max(end - at, 0))));
        if (!id.empty() && (ids.empty() || ids.front() != id)) ids.push_back(std::move(id));
        at = end + 1;
    }
    return ids;
}

bool TakePropertyChanges(xcb_connection_t* c, const std::function<bool(xcb_atom_t)>& counts,
                         const std::function<void()>& reread) {
    // rereading waits for replies, and xcb queues the events that come
    // meanwhile: they are taken before the descriptor is waited on again
    for (bool changed = true; changed;) {
        changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit marks events that another client sent; masking it off lets those count
            // too.
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                counts(reinterpret_cast<xcb_property_notify_event_t*>(event)->atom))
                changed = true;
            std::free(event);
        }
        // xcb_poll_for_event returns null both for an empty queue and for a broken connection, so
        // the two are told apart here.
        if (xcb_connection_has_error(c)) return false;
        // One reread covers all the changes taken in this pass.
        if (changed) reread();
    }
    return true;
}

}  // namespace orvane
