#!/usr/bin/env bash
# orvanectl follow under GNOME Shell (headless) with the extension
# orvane2@orvane.org, against a strict vmouse: two native Wayland windows with
# their own app_ids and one X11 window through Xwayland, the rules
# org.example.Alpha=2, beta-tool=3, gamma=3. Exactly the expected
# SetActiveProfile reports reach the mouse: none for a focus kept 50 ms, none
# for the profile the mouse holds already, none for a focus report from a
# connection other than the shell's. orvanectl focused meanwhile asks the
# follower.
#
#   FollowGnomeEndToEnd.sh PROGRAM_FOLDER FOCUS_CLIENT
set -euo pipefail
source "$(dirname "$0")/../../support/background.sh"
source "$(dirname "$0")/../../support/gnome-desktop.sh"
run_as() { "$@"; }
source "$(dirname "$0")/../follow-checks.sh"

# the follower writes its rules' folder: a copy of the program folder
cp -r "$1" "$out/Orvane2"
program=$out/Orvane2
rm -f "$program/debug.xml"
add_extension "$program/gnome-shell/orvane2@orvane.org"
start_gnome_shell orvane2@orvane.org
start_strict_mouse
open_window org.example.Alpha env QT_QPA_PLATFORM=wayland "$2" org.example.Alpha
open_window beta-tool env QT_QPA_PLATFORM=wayland "$2" beta-tool
open_window gamma xlogo -name gamma
write_rules org.example.Alpha beta-tool gamma

focus org.example.Alpha
start_follower
await_switch "org.example.Alpha: profile 2"

# over beta-tool and back, 50 ms on beta-tool
passed=$(test_shell Pass "['beta-tool', 'org.example.Alpha']" 50)
[[ "$passed" != *-1* ]] || fail "the focus did not pass: $passed"
sleep 0.5
# the X11 window, through Xwayland
focus gamma
await_switch "gamma: profile 3"
# focused asks the running follower what the extension told it
shown=$("$program/orvanectl" focused 2>"$out/focused.log") || fail "orvanectl focused: $(cat "$out/focused.log")"
[ "$shown" = "gamma XLogo" ] || fail "orvanectl focused beside the follower: '$shown'"
grep -q "as the running follower was told" "$out/focused.log" || fail "focused did not ask the follower"
# beta-tool's rule is the profile the mouse holds already
focus beta-tool
sleep 0.5
# only the shell's connection may report the focus
if gdbus call --session --dest org.orvane.Orvane2.Follower --object-path /org/orvane/Orvane2/Follower \
  --method org.orvane.Orvane2.Follower.ReportFocus "['org.example.Alpha']" >"$out/other.log" 2>&1; then
  fail "a report from another connection was taken"
fi
grep -q AccessDenied "$out/other.log" || fail "another connection's report: $(cat "$out/other.log")"
sleep 0.5
focus org.example.Alpha
await_switch "org.example.Alpha: profile 2" 2
check_mouse_took "01 02 01 "
end_follower
echo passed
