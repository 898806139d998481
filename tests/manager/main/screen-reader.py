#!/usr/bin/python3
"""What a screen reader meets in the manager, through the desktop's accessibility
bus: the tree of every window, the keyboard's Tab round and Space on buttons.

    screen-reader.py OUT

Run by AccessibilityEndToEnd.sh with the manager on the X display and the
accessibility bus up. Keys go to the display through xdotool. Writes the main
window's tree to OUT/main-window-tree.txt and the dialogs' trees beside it.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

S = Atspi.StateType
R = Atspi.Role
# Roles of controls that take input; a control of any other role that takes the
# focus is a fault (a caption exposed as a button, a nameless filler).
INPUT_ROLES = {R.PUSH_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.PAGE_TAB, R.LIST, R.LIST_ITEM,
               R.TEXT, R.ENTRY, R.SPIN_BUTTON, R.SLIDER}
WAIT = 10.0  # seconds for the window to answer a key; generous for a loaded machine
out = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED:", message, file=sys.stderr)


def key(name):
    subprocess.run(["xdotool", "key", "--delay", "50", name], check=True)


# what the window announced, as (event type, name of its source)
announced = []


def hear(event):
    announced.append((event.type, event.source.get_name() if event.source else ""))


listener = Atspi.EventListener.new(hear)
for kind in ("object:state-changed:focused", "object:state-changed:selected", "object:selection-changed"):
    listener.register(kind)


def until(what, probe):
    deadline = time.monotonic() + WAIT
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        found = probe()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def state(node, kind):
    return node.get_state_set().contains(kind)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def manager():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_name() == "Orvane2":
            return app
    return None


def windows():
    app = manager()
    return [w for w in children(app) if w is not None and state(w, S.SHOWING)] if app else []


def showing(node, depth=0):
    """(depth, node) of every showing node under `node`, itself first."""
    if node is None or not state(node, S.SHOWING):
        return []
    found = [(depth, node)]
    for child in children(node):
        found += showing(child, depth + 1)
    return found


def takes_input(node):
    return state(node, S.FOCUSABLE) and state(node, S.ENABLED)


def check_tree(window, file_name):
    """Every showing control that takes input has an input role and a name."""
    lines = []
    for depth, node in showing(window):
        role, name = node.get_role_name(), node.get_name()
        lines.append(f"{'  ' * depth}{role}: {name}")
        if node.get_role() == R.PANEL and not name.strip():
            fail(f"{window.get_name()!r}: a panel has no name")
        if node is window or not takes_input(node):
            continue
        if node.get_role() not in INPUT_ROLES:
            fail(f"{window.get_name()!r}: {role} {name!r} takes input but has no input role")
        if not name.strip():
            fail(f"{window.get_name()!r}: a {role} has no name")
    with open(f"{out}/{file_name}", "w", encoding="utf-8") as tree:
        tree.write("\n".join(lines) + "\n")
    return lines


def tab_stops(window):
    # a list's rows are reached with the arrow keys, not with Tab
    return [n for _, n in showing(window) if n is not window and takes_input(n) and n.get_role() != R.LIST_ITEM]


def focused(window):
    for _, node in showing(window):
        if node.get_role() != R.LIST_ITEM and state(node, S.FOCUSED):
            return node
    return None


def describe(node):
    return f"{node.get_role_name()} {node.get_name()!r}" if node else "nothing"


def focus(window, name):
    """Tab until the control called `name` has the focus."""
    for _ in range(len(tab_stops(window)) + 1):
        now = focused(window)
        if now is not None and now.get_name() == name:
            return now
        before = now
        key("Tab")
        until("the focus to move", lambda: focused(window) not in (None, before))
    fail(f"Tab never reached {name!r} in {window.get_name()!r}")
    return None


def new_window(before):
    def probe():
        fresh = [w for w in windows() if w not in before]
        return fresh[0] if fresh else None
    return until("a new window", probe)


def press_open(window, name, tree_file):
    """Space on `name` opens a dialog; its tree is checked and Escape closes it."""
    before = windows()
    if focus(window, name) is None:
        return None
    key("space")
    dialog = new_window(before)
    if dialog is None:
        fail(f"Space on {name!r} opened no dialog")
        return None
    until("the dialog's controls", lambda: tab_stops(dialog))
    check_tree(dialog, tree_file)
    return dialog


def close_with_escape(dialog, what):
    key("Escape")
    if not until("the dialog to close", lambda: dialog not in windows()):
        fail(f"Escape left {what} open")


def value_after(window, label):
    """The text of the label that follows `label` (a resolution and its value)."""
    nodes = [n for _, n in showing(window)]
    for i, node in enumerate(nodes):
        if node.get_name() == label and node.get_role() == R.LABEL:
            return nodes[i + 1].get_name()
    return None


main = until("the main window", lambda: next((w for w in windows() if w.get_name() == "Orvane II"), None))
if main is None:
    print("FAILED: the manager's main window is not on the accessibility bus", file=sys.stderr)
    sys.exit(1)
until("the button list's rows", lambda: any(n.get_role() == R.LIST_ITEM for _, n in showing(main)))
check_tree(main, "main-window-tree.txt")

# one row per button with its function, after the basic settings
lists = [n for _, n in showing(main) if n.get_role() == R.LIST and n.get_name() == "Buttons"]
if len(lists) != 1:
    fail(f"{len(lists)} lists named Buttons in the main window")
else:
    rows = [c.get_name() for c in children(lists[0])]
    expected = int(sys.argv[2])
    if len(rows) != expected + 1 or rows[0] != "Basic settings":
        fail(f"the button list has the rows {rows}")
    for number, row in enumerate(rows[1:], 1):
        prefix = f"Button {number}: "
        if not row.startswith(prefix) or not row[len(prefix):].strip():
            fail(f"row {number} is {row!r}")

# Tab visits every control once and comes round
stops = tab_stops(main)
key("Tab")
start = until("a control to take the focus", lambda: focused(main))
visited = [start]
for _ in range(len(stops)):
    key("Tab")
    before = visited[-1]
    visited.append(until("the focus to move", lambda: (lambda f: f if f not in (None, before) else None)(focused(main))))
round_trip = visited[:-1]
if visited[-1] != start:
    fail(f"after {len(stops)} Tabs the focus is on {describe(visited[-1])}, not back on {describe(start)}")
if sorted(map(describe, round_trip)) != sorted(map(describe, stops)) or len(set(map(describe, round_trip))) != len(stops):
    fail("one Tab round visits " + ", ".join(map(describe, round_trip)) + "; the controls are " + ", ".join(map(describe, stops)))
with open(f"{out}/tab-round.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(map(describe, round_trip)) + "\n")

# Space presses buttons: a resolution step, then Apply sends it to the mouse
before = value_after(main, "X resolution (DPI)")
if focus(main, "X resolution (DPI): Up"):
    key("space")
    after = until("the value to change", lambda: (lambda v: v if v != before else None)(value_after(main, "X resolution (DPI)")))
    if after != str(int(before) + 100):
        fail(f"Space on the X arrow made {before} into {after}")
if focus(main, "Apply"):
    key("space")
    time.sleep(1)  # the shell checks the mouse's memory afterwards

# every dialog reachable from the window, each walked and closed with Escape
advanced = press_open(main, "Advanced", "advanced-settings-tree.txt")
if advanced is not None:
    for name, tree in (
        ("Language", "language-tree.txt"),
        ("Load configuration", "file-chooser-tree.txt"),
        ("Application profiles", "application-profiles-tree.txt"),
    ):
        dialog = press_open(advanced, name, tree)
        if dialog is not None:
            close_with_escape(dialog, tree)
    close_with_escape(advanced, "the advanced settings")

def selected_row(listing):
    return next((c.get_name() for c in children(listing) if state(c, S.SELECTED)), None)


# the list's arrows walk the rows; each row's panel is walked as the row shows it
if lists and focus(main, "Buttons"):
    for number, row in enumerate([c.get_name() for c in children(lists[0])][1:], 1):
        announced.clear()
        key("Down")
        if until("the row to be selected", lambda: selected_row(lists[0]) == row) is None:
            fail(f"Down did not select {row!r}")
        # a screen reader hears of the row the selection went to
        if not until("the announcement", lambda: any(name == row for _, name in announced)):
            fail(f"selecting {row!r} was not announced; heard {announced}")
        check_tree(main, f"main-window-row-{number}-tree.txt")
    # a macro's delay row opens the delay fields, named by their labels
    steps = next((n for _, n in showing(main) if n.get_role() == R.LIST and n is not lists[0]), None)
    if steps is not None and focus(main, steps.get_name()):
        key("Down")
        key("Down")
        if until("the delay fields", lambda: any(n.get_role() == R.TEXT for _, n in showing(main))):
            check_tree(main, "main-window-delay-fields-tree.txt")
        else:
            fail("a delay row opened no delay fields")
    # back to the first button's row
    if focus(main, "Buttons"):
        for _ in range(len(children(lists[0])) - 2):
            key("Up")
        until("the first button's row", lambda: selected_row(lists[0]) == children(lists[0])[1].get_name())

# the function menu opens from a button's row
menu = press_open(main, "Assign", "function-menu-tree.txt")
if menu is not None:
    close_with_escape(menu, "the function menu")

# an unapplied change makes X ask; No closes the manager without writing. The
# resolutions show again with the list's first row.
if focus(main, "Buttons"):
    key("Up")
    until("the resolutions", lambda: value_after(main, "Y resolution (DPI)"))
if focus(main, "Y resolution (DPI): Up"):
    key("space")
    box = press_open(main, "Close", "message-box-tree.txt")
    if box is not None and focus(box, "No"):
        key("space")

print("\n".join(failures) if failures else "the screen reader's walk passed")
sys.exit(1 if failures else 0)
