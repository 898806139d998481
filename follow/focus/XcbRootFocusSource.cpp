/*
 * Turns property changes on an X root window into focus changes. WatchRoot subscribes and takes
 * the first reading; Drain then has the subclass read again after events that matter and compares
 * the ids.
 */
#include "XcbRootFocusSource.h"

#include "XcbProperties.h"

namespace orvane {

XcbRootFocusSource::XcbRootFocusSource(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection), m_root(root) {}

XcbRootFocusSource::~XcbRootFocusSource() { xcb_disconnect(m_connection); }

int XcbRootFocusSource::Fd() const { return xcb_get_file_descriptor(m_connection); }

void XcbRootFocusSource::WatchRoot() {
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Subscribing before the first read leaves no gap in which a change would go unnoticed.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    ReadFocused();
    xcb_flush(m_connection);
}

FocusDrain XcbRootFocusSource::Drain() {
    const FocusIds before = m_focused;
    if (!TakePropertyChanges(
            m_connection, [this](xcb_atom_t property) { return Names(property); }, [this] { ReadFocused(); }))
        return FocusDrain::Disconnected;
    // the properties rewritten with the same application are no change
    return m_focused == before ? FocusDrain::Unchanged : FocusDrain::Changed;
}

}  // namespace orvane
