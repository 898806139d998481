/*
 * Reads the active window and its class and process from an EWMH window manager on an X display.
 * Open connects, interns the atoms and has MissingWindowManager check the root window before the
 * source starts watching it. ReadFocused then takes everything anew from the server, so ids and
 * process describe the same active window.
 */
#include "X11FocusSource.h"

#include "XcbProperties.h"

namespace orvane {

namespace {

// An atom is one 32-bit word, the unit ReadProperty counts in, so this reads at most 16 KiB.
constexpr uint32_t kMostSupportedAtoms = 4096;

}  // namespace

std::unique_ptr<X11FocusSource> X11FocusSource::Open(const std::string& display, FocusProblem& problem) {
    const auto opened = ConnectXcbDisplay(display, problem.text);
    // On failure ConnectXcbDisplay has already written the text; only the kind of lack is added
    // here.
    if (!opened) {
        problem.lack = FocusLack::DisplayUnreachable;
        return nullptr;
    }
    xcb_connection_t* connection = opened->connection;
    const std::string& shown = opened->name;
    const Atoms atoms{InternAtom(connection, "_NET_ACTIVE_WINDOW"),
                      InternAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
                      InternAtom(connection, "_NET_SUPPORTED"), InternAtom(connection, "_NET_WM_PID")};
    std::unique_ptr<X11FocusSource> source(new X11FocusSource(connection, opened->root, atoms));
    const FocusProblem missing = source->MissingWindowManager();
    if (!missing.text.empty()) {
        problem = {missing.lack, "the X display " + shown + " " + missing.text};
        return nullptr;
    }
    // the window manager changes the property as the focus moves
    source->WatchRoot();
    return source;
}

X11FocusSource::X11FocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms)
    : XcbRootFocusSource(connection, root), m_atoms(atoms) {}

FocusProblem X11FocusSource::MissingWindowManager() {
    const FocusProblem none{
        FocusLack::NoWindowManager,
        "has no EWMH window manager (_NET_SUPPORTING_WM_CHECK is not set on its root window)"};
    if (m_atoms.activeWindow == XCB_ATOM_NONE || m_atoms.supportingWmCheck == XCB_ATOM_NONE) return none;
    // a window manager that died leaves the root's property behind, naming a
    // window that no longer names itself
    const auto check = WindowProperty(m_connection, m_root, m_atoms.supportingWmCheck);
    // The check window must carry the property with its own id: if the root names 0x400001, that
    // window must name 0x400001 too. A window that is gone yields no value, which differs from
    // `check` and fails as well.
    if (!check || WindowProperty(m_connection, *check, m_atoms.supportingWmCheck) != check) return none;
    const auto supported =
        ReadProperty(m_connection, m_root, m_atoms.supported, XCB_ATOM_ATOM, kMostSupportedAtoms);
    if (supported && supported->type == XCB_ATOM_ATOM && supported->format == 32) {
        const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
        // The length is in bytes, so 48 bytes are 12 atoms.
        const int count = xcb_get_property_value_length(supported.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (listed[i] == m_atoms.activeWindow) return {};
    }
    return {FocusLack::NoActiveWindow,
            "has a window manager that does not publish the active window (_NET_ACTIVE_WINDOW is not in "
            "_NET_SUPPORTED)"};
}

bool X11FocusSource::Names(xcb_atom_t property) const { return property == m_atoms.activeWindow; }

void X11FocusSource::ReadFocused() {
    const auto active = WindowProperty(m_connection, m_root, m_atoms.activeWindow);
    // A window manager may publish window 0 when nothing has the focus; that counts as no window
    // and gives empty ids.
    const bool any = active && *active != XCB_WINDOW_NONE;
    m_focused = any ? ClassOf(m_connection, *active) : FocusIds{};
    // Cleared first, so that a window without a usable _NET_WM_PID does not keep the process of
    // the one before it.
    m_process.reset();
    if (any && m_atoms.pid != XCB_ATOM_NONE)
        if (const auto pid = Words(m_connection, *active, m_atoms.pid, 1); !pid.empty() && pid.front() > 0)
            m_process = int(pid.front());
}

}  // namespace orvane
