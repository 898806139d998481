#!/usr/bin/env bash
# The extension's top-bar indicator under GNOME Shell (headless), with no
# StatusNotifier host on the bus: it holds the follower's active profile as
# the focus moves between windows with rules (org.example.Alpha=2, gamma=3),
# a dash while no follower runs, and its menu is the tray's, whose items ask
# the follower and start Orvane2 (here a stand-in that writes down its
# arguments). It leaves the top
# bar while a StatusNotifier host is there, and comes back when the host goes.
#
#   GnomeIndicatorEndToEnd.sh PROGRAM_FOLDER FOCUS_CLIENT
set -euo pipefail
source "$(dirname "$0")/../../support/background.sh"
source "$(dirname "$0")/../../support/gnome-desktop.sh"
run_as() { "$@"; }
source "$(dirname "$0")/../follow-checks.sh"

# Waits until the indicator is $1 (test_shell Indicator's answer), at most 10 seconds.
await_indicator() {
  for _ in $(seq 100); do
    [ "$(test_shell Indicator)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the indicator is $(test_shell Indicator), not $1"
}
menu() {
  local marked=$1 following=$2 items=() profile
  for profile in 1 2 3 4 5; do
    [ "$profile" = "$marked" ] && items+=("'* Profile $profile'") || items+=("'Profile $profile'")
  done
  items+=("'Follow applications [$following]'" "'Application rules…'" "'Open Orvane2'")
  local IFS=,
  echo "${items[*]}" | sed 's/,/, /g'
}

cp -r "$1" "$out/Orvane2"
program=$out/Orvane2
rm -f "$program/debug.xml"
printf '#!/bin/sh\necho "started $*" >>"%s"\n' "$out/manager.log" >"$program/Orvane2"
add_extension "$program/gnome-shell/orvane2@orvane.org"
start_gnome_shell orvane2@orvane.org
start_strict_mouse
open_window org.example.Alpha env QT_QPA_PLATFORM=wayland "$2" org.example.Alpha
open_window gamma xlogo -name gamma
write_rules org.example.Alpha beta-tool gamma

await_indicator "(['–', $(menu none off)],)"
focus org.example.Alpha
start_follower
await_switch "org.example.Alpha: profile 2"
await_indicator "(['2', $(menu 2 on)],)"
focus gamma
await_switch "gamma: profile 3"
await_indicator "(['3', $(menu 3 on)],)"

# the menu's items
choose() { [ "$(test_shell ChooseIndicatorItem "$1")" = "(true,)" ] || fail "the indicator has no item '$1'"; }
choose "Profile 4"
await_indicator "(['4', $(menu 4 on)],)"
choose "Follow applications"
await_indicator "(['4', $(menu 4 off)],)"
choose "Follow applications"
await_switch "gamma: profile 3" 2
await_indicator "(['3', $(menu 3 on)],)"
choose "Application rules…"
choose "Open Orvane2"
for _ in $(seq 100); do [ "$(wc -l <"$out/manager.log" 2>/dev/null)" = 2 ] && break; sleep 0.1; done
[ "$(cat "$out/manager.log" 2>/dev/null)" = $'started --application-rules\nstarted ' ] ||
  fail "the menu started Orvane2 as: $(cat "$out/manager.log" 2>/dev/null)"

# a host shows the tray's item: the indicator goes, and comes back with the host
gjs "$(dirname "$0")/StandInHost.js" &
host=$!
children+=($host)
await_indicator "(@as [],)"
focus org.example.Alpha
await_switch "org.example.Alpha: profile 2" 2
kill "$host"
await_indicator "(['2', $(menu 2 on)],)"
end_follower
await_indicator "(['–', $(menu none off)],)"
if grep -E "orvane2@orvane\.org" "$out/shell.log"; then
  fail "the extension wrote into the shell's log"
fi
echo passed
