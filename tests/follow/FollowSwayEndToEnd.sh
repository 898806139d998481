#!/usr/bin/env bash
# orvanectl follow under a wlroots compositor (sway, headless) against a strict
# vmouse: three Wayland windows with their own app_ids and the rules
# org.example.Alpha=2, beta-tool=3, gamma-tool=3; the focus is moved with
# swaymsg. The same expectations as on X11: exactly the expected
# SetActiveProfile reports, none for a focus that passes quickly, for the
# manager's window or for the profile the mouse holds already; the mouse's own
# choice stands until the focus moves on; no page written, no early report;
# a window retitling itself faster than the settle time still gets its
# profile, and a rule changed reaches the application in focus at once.
#
#   FollowSwayEndToEnd.sh PROGRAM_FOLDER FOCUS_CLIENT
set -euo pipefail
out=$(mktemp -d /tmp/orvane-follow-sway.XXXXXX)
source "$(dirname "$0")/../support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
source "$(dirname "$0")/../support/sway-desktop.sh"
run_as() { on_desktop "$@"; }
source "$(dirname "$0")/follow-checks.sh"

start_sway_session
# the checkout may be private: nobody runs copies, and writes in its own
desktop_copy "$1" Orvane2
desktop_copy "$2" focus_client
program=$out/Orvane2
rm -f "$program/debug.xml"
start_strict_mouse
# Alpha retitles itself every 40 ms, faster than the settle time: only another
# application in focus holds a switch back
open_window "$out/focus_client" org.example.Alpha 40
for app in beta-tool gamma-tool; do open_window "$out/focus_client" "$app"; done
write_rules org.example.Alpha beta-tool gamma-tool

focus org.example.Alpha
start_follower
await_switch "org.example.Alpha: profile 2"

# over beta-tool and back, quicker than the settle time
on_desktop swaymsg '[app_id="beta-tool"] focus; [app_id="org.example.Alpha"] focus' >/dev/null
sleep 0.5
# the manager's window (its message that no mouse is attached) switches nothing
on_desktop env QT_QPA_PLATFORM=wayland TAMSEL_DEVICE="virtual:$out/no-mouse" "$program/Orvane2" \
  >"$out/manager.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do on_desktop swaymsg -t get_tree | grep -q '"app_id": "org.orvane.Orvane2"' && break; sleep 0.1; done
sleep 0.5
focus beta-tool
await_switch "beta-tool: profile 3"
# gamma-tool's rule is the profile the mouse holds already
focus gamma-tool
sleep 0.5
# the mouse's own button chooses profile 4; beta-tool's rule takes over when
# the focus moves there
send "profile-report 3" >/dev/null
sleep 0.5
focus beta-tool
await_switch "beta-tool: profile 3" 2
check_mouse_took "01 02 02 "
# a rule changed from the application in focus reaches it at once
on_desktop "$program/orvanectl" rule add beta-tool 4 >/dev/null
await_switch "beta-tool: profile 4"
end_follower
echo passed
