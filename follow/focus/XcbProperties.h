// Reading an X display's properties through xcb, for the focus sources that
// watch one (the EWMH window manager's, gamescope's): the connection opened on
// its screen, atoms, and the properties they read, each checked for its type
// and length, since any client may write them.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FocusSource.h"

namespace orvane {

template <class T>
struct XcbFree {
    void operator()(T* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree<T>>;

// A connection to `display` (DISPLAY when empty) and the root window of its
// screen; none with `error` naming the display.
struct XcbDisplay {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::string name;  // as given or taken from DISPLAY, for messages
};
std::optional<XcbDisplay> ConnectXcbDisplay(const std::string& display, std::string& error);

// XCB_ATOM_NONE when the server cannot make it.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name);

// Up to `words` 32-bit units of a property of any type; none when the window is gone.
XcbReply<xcb_get_property_reply_t> ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                                xcb_atom_t type, uint32_t words);

// The first window a WINDOW property names; none when it is unset or malformed.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property);

// Up to `most` 32-bit values of a property, whatever type it was written with
// (CARDINAL, WINDOW); empty when it is unset or not of 32-bit values.
std::vector<uint32_t> Words(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, uint32_t most);

// An 8-bit text property (STRING, UTF8_STRING) as it stands, up to `most` bytes;
// none when it is unset.
std::optional<std::string> TextProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        uint32_t most);

// The pieces of a window's WM_CLASS ("instance\0class\0", Latin-1) that are not empty, each once, in UTF-8.
FocusIds ClassOf(xcb_connection_t* c, xcb_window_t window);

// Takes every event queued on `c` without blocking and calls `reread` after
// those among them that are a PropertyNotify of a property `counts` holds;
// false when the connection failed.
bool TakePropertyChanges(xcb_connection_t* c, const std::function<bool(xcb_atom_t)>& counts,
                         const std::function<void()>& reread);

}  // namespace orvane
