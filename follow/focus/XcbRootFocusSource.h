// A focus source that an X display's root window tells: some of the root's
// properties name the focus (an EWMH window manager's, gamescope's), and their
// PropertyNotify is what wakes the owner. Owns the connection.
#pragma once

#include <xcb/xcb.h>

#include "FocusSource.h"

namespace orvane {

class XcbRootFocusSource : public FocusSource {
public:
    ~XcbRootFocusSource() override;

    XcbRootFocusSource(const XcbRootFocusSource&) = delete;
    XcbRootFocusSource& operator=(const XcbRootFocusSource&) = delete;

    int Fd() const override;
    FocusDrain Drain() override;
    const FocusIds& Focused() const override { return m_focused; }

protected:
    XcbRootFocusSource(xcb_connection_t* connection, xcb_window_t root);

    // Asks for the root's PropertyNotify and reads the focus as it stands; for
    // the opener, once the display proved to be the kind the source reads.
    void WatchRoot();
    // Whether a change of the root's `property` may change the focus.
    virtual bool Names(xcb_atom_t property) const = 0;
    // Sets m_focused from the properties as they stand.
    virtual void ReadFocused() = 0;

    xcb_connection_t* const m_connection;
    const xcb_window_t m_root;
    FocusIds m_focused;
};

}  // namespace orvane
