#!/usr/bin/env bash
# The real program folder as a screen reader meets it: a private accessibility
# bus, the manager on it against the vmouse program, and screen-reader.py walking
# the tree of the main window and of each dialog it opens, pressing Tab round and
# Space on buttons. Space on the X arrow and on Apply must reach the mouse; the
# trees stay in OUT.
#
#   AccessibilityEndToEnd.sh PROGRAM_FOLDER OUT     (run under xvfb-run and dbus-run-session)
#
# openbox is the window manager, as on a desktop: it gives the focus to each new
# dialog and back to the window below when one closes.
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private session bus (run under dbus-run-session)"

end_all() {
  [ -z "${manager_pid:-}" ] || end_manager_session
  kill "$launcher_pid" "$openbox_pid" 2>/dev/null || true
  rm -rf "$a11y_runtime"
}
# the accessibility bus, whose address the session bus hands to the manager; its
# runtime folder is apart from the session's, which is made anew below
a11y_runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$a11y_runtime /usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher_pid=$!
# a window manager gives the focus back to the window below a closed dialog
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
trap end_all EXIT
bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do
  bus_up && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
bus_up || fail "the accessibility bus did not start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_manager_session "$@"
trap end_all EXIT
xdotool windowactivate --sync "$window"

buttons=$(grep -o 'ButtonNum="[^"]*"' "$program/Database/VID1209_PID0001/__DeviceInfo.xml" | cut -d'"' -f2)
/usr/bin/python3 "$(dirname "$0")/screen-reader.py" "$out" "$((buttons))"

# No to the close question ends the manager with the applied change only
for _ in $(seq 100); do
  kill -0 "$manager_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$manager_pid" 2>/dev/null && fail "No to the close question left the manager running"
# profile headers start at byte 64 of page 0, 8 bytes each; X_Rate is their byte 3
header_page=$(page 0)
[ "${header_page:134:2}" = "09" ] || fail "the mouse's profile 1 X rate is 0x${header_page:134:2}, not 0x09"
grep -q 'ProfileIndex="0x0" .*X_Rate="0x9" Y_Rate="0x8"' "$working" ||
  fail "the working file's profile 1 is not the applied X step alone"
echo "passed; the trees are in $out"
