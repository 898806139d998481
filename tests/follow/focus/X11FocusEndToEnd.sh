#!/usr/bin/env bash
# Following the focus on X11, in a private X server (xvfb-run): openbox as the
# window manager, two X clients of different classes (xeyes and xlogo named
# with -name; by default they decline the keyboard focus, so they are told to
# take it), the focus moved with xdotool. The watcher must report each
# application's WM_CLASS, stay asleep while nothing changes, and know the
# manager's window; orvanectl focused must print the same.
#
#   X11FocusEndToEnd.sh PROGRAM_FOLDER FOCUS_WATCH SCRATCH_FOLDER
set -euo pipefail
program=$1
watch=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
unset WAYLAND_DISPLAY
# no session bus: the caller's may hold a desktop's names and a follower
export DBUS_SESSION_BUS_ADDRESS=unix:path=$out/no-bus
source "$(dirname "$0")/../../support/background.sh"
trap end_children EXIT

# Waits up to $2 seconds (default 5) for the watcher's last "focused" line to be $1.
await_focus() {
  for _ in $(seq $((${2:-5} * 20))); do
    [ "$(grep '^focused' "$out/watch.log" | tail -1)" = "focused $1" ] && return 0
    sleep 0.05
  done
  fail "the focus was not reported as '$1'"
}
activate() { xdotool search --sync --classname "^$1\$" windowactivate --sync >/dev/null 2>&1; }

# without a window manager nobody publishes the active window
if "$program/orvanectl" focused >"$out/no-wm.out" 2>"$out/no-wm.err"; then fail "focused worked without a window manager"; fi
grep -q "has no EWMH window manager" "$out/no-wm.err" || fail "no reason given: $(cat "$out/no-wm.err")"

openbox --sm-disable >"$out/openbox.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do "$program/orvanectl" focused >/dev/null 2>&1 && break; sleep 0.1; done
xeyes -name alpha -xrm '*input: true' >"$out/xeyes.log" 2>&1 &
children+=($!)
xlogo -name beta -xrm '*input: true' >"$out/xlogo.log" 2>&1 &
children+=($!)
activate alpha
activate beta

mkfifo "$out/watch.in"
"$watch" <"$out/watch.in" >"$out/watch.log" 2>&1 &
children+=($!)
exec 3>"$out/watch.in"
await_focus "beta XLogo"
grep -qx "source X11" "$out/watch.log" || fail "not the X11 source"

activate alpha
await_focus "alpha XEyes"
activate beta
await_focus "beta XLogo"
[ "$("$program/orvanectl" focused)" = "beta XLogo" ] || fail "orvanectl focused: $("$program/orvanectl" focused)"

# nothing happens on the desktop: the watcher sleeps
quiet_before=$(wc -l <"$out/watch.log")
sleep 1.5
[ "$(wc -l <"$out/watch.log")" = "$quiet_before" ] || fail "the watcher woke while nothing happened"

# the manager (here its message that no mouse is attached) is known as such; it
# runs from a copy with a runtime folder of its own, so it neither touches the
# build's working file nor replaces a manager that another test runs
cp -r "$program" "$out/Orvane2"
mkdir -m 700 "$out/run"
XDG_RUNTIME_DIR="$out/run" TAMSEL_DEVICE="virtual:$out/no-mouse" "$out/Orvane2/Orvane2" >"$out/manager.log" 2>&1 &
children+=($!)
for _ in $(seq 300); do grep -q '^focused.* manager$' "$out/watch.log" && break; sleep 0.05; done
grep -q '^focused.* manager$' "$out/watch.log" || fail "the manager's window was not recognised"
"$program/orvanectl" focused | grep -q "(the Orvane2 manager" || fail "orvanectl focused does not name the manager"

exec 3>&-
rm -rf "$out/Orvane2"
echo "X11 focus followed: $(grep -c '^focused' "$out/watch.log") focus reports"
