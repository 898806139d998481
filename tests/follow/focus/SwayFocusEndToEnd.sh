#!/usr/bin/env bash
# Following the focus under a wlroots compositor: sway without a screen
# (headless backend, pixman renderer), two Wayland windows with different
# app_ids, the focus moved with swaymsg. The watcher must report each app_id
# and stay asleep while nothing changes, and know the manager's window;
# orvanectl focused must print the same.
# sway refuses to run as root: as root, everything on the desktop runs as
# nobody, with a runtime folder of its own.
#
#   SwayFocusEndToEnd.sh PROGRAM_FOLDER FOCUS_WATCH FOCUS_CLIENT
set -euo pipefail
program=$1
watch=$2
client=$3
out=$(mktemp -d /tmp/orvane-sway.XXXXXX)
source "$(dirname "$0")/../../support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
source "$(dirname "$0")/../../support/sway-desktop.sh"

await_focus() {
  for _ in $(seq 100); do
    [ "$(grep '^focused' "$out/watch.log" | tail -1)" = "focused $1" ] && return 0
    sleep 0.05
  done
  fail "the focus was not reported as '$1'"
}

start_sway_session
# the checkout may be private: nobody runs copies
desktop_copy "$program" Orvane2
desktop_copy "$watch" focus_watch
desktop_copy "$client" focus_client
program=$out/Orvane2
watch=$out/focus_watch
client=$out/focus_client
for app in org.example.Alpha beta-tool; do open_window "$client" "$app"; done

mkfifo "$out/watch.in"
on_desktop "$watch" <"$out/watch.in" >"$out/watch.log" 2>&1 &
children+=($!)
exec 3>"$out/watch.in"
await_focus "beta-tool"
grep -qx "source Wayland" "$out/watch.log" || fail "not the Wayland source"

focus org.example.Alpha
await_focus "org.example.Alpha"
focus beta-tool
await_focus "beta-tool"
focus org.example.Alpha
await_focus "org.example.Alpha"
shown=$(on_desktop "$program/orvanectl" focused)
[ "$shown" = "org.example.Alpha" ] || fail "orvanectl focused: $shown"

# nothing happens on the desktop: the watcher sleeps
quiet_before=$(wc -l <"$out/watch.log")
sleep 1.5
[ "$(wc -l <"$out/watch.log")" = "$quiet_before" ] || fail "the watcher woke while nothing happened"

# the manager (here its message that no mouse is attached) is known as such
on_desktop env QT_QPA_PLATFORM=wayland TAMSEL_DEVICE="virtual:$out/no-mouse" "$program/Orvane2" \
  >"$out/manager.log" 2>&1 &
children+=($!)
for _ in $(seq 300); do grep -q '^focused.* manager$' "$out/watch.log" && break; sleep 0.05; done
grep -q '^focused.* manager$' "$out/watch.log" || fail "the manager's window was not recognised"
on_desktop "$program/orvanectl" focused | grep -q "(the Orvane2 manager" || fail "orvanectl focused does not name the manager"

exec 3>&-
echo "Wayland focus followed: $(grep -c '^focused' "$out/watch.log") focus reports"
