#!/usr/bin/env bash
# The extension's top-bar indicator under GNOME Shell (headless), with no
# StatusNotifier host on the bus: it holds the follower's active profile as
# the focus moves between windows with rules (org.example.Alpha=2, gamma=3),
# a dash while no follower runs, and its menu is the tray's, whose items ask
# the follower and start Orvane2 (here a stand-in that writes down its
# arguments). The library's profiles (saved with orvanectl library save) are
# listed under the five while a follower runs, read again as the menu opens, and
# choosing one puts it into profile 5; the texts are those of the language
# Setup.ini names, as the follower reads them. It leaves the top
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
# The menu's texts in language $1 (English or German), as its string file has them.
texts_in() {
  case $1 in
    English) profile_text='Profile %d' following_text='Follow applications' rules_text='Application rules…'
      open_text='Open Orvane2' ;;
    German) profile_text='Profil %d' following_text='Anwendungen folgen' rules_text='Anwendungsregeln…'
      open_text='Orvane2 öffnen' ;;
  esac
}
texts_in English
# The menu as test_shell Indicator gives it: profile $1 (or none) marked, the
# following switch $2 (on or off), the library's names $3... under the five.
menu() {
  local marked=$1 following=$2 items=() profile name
  shift 2
  for profile in 1 2 3 4 5; do
    name=${profile_text/\%d/$profile}
    [ "$profile" = "$marked" ] && items+=("'* $name'") || items+=("'$name'")
  done
  for name in "$@"; do items+=("'$name'"); done
  items+=("'$following_text [$following]'" "'$rules_text'" "'$open_text'")
  local IFS=,
  echo "${items[*]}" | sed 's/,/, /g'
}
library_save() {
  TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" library save "$1" "$2" >>"$out/library.log" 2>&1 ||
    fail "orvanectl library save $1 $2 failed: $(cat "$out/library.log")"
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
library_save Quake 2
library_save doom 3

# without a follower the library is not listed: only a follower names it and puts one into the mouse
await_indicator "(['–', $(menu none off)],)"
focus org.example.Alpha
start_follower
await_switch "org.example.Alpha: profile 2"
await_indicator "(['2', $(menu 2 on doom Quake)],)"
focus gamma
await_switch "gamma: profile 3"
await_indicator "(['3', $(menu 3 on doom Quake)],)"

# the menu's items
choose() { [ "$(test_shell ChooseIndicatorItem "$1")" = "(true,)" ] || fail "the indicator has no item '$1'"; }
choose "Profile 4"
await_indicator "(['4', $(menu 4 on doom Quake)],)"
choose "Follow applications"
await_indicator "(['4', $(menu 4 off doom Quake)],)"
choose "Follow applications"
await_switch "gamma: profile 3" 2
await_indicator "(['3', $(menu 3 on doom Quake)],)"
choose "Application rules…"
choose "Open Orvane2"
for _ in $(seq 100); do [ "$(wc -l <"$out/manager.log" 2>/dev/null)" = 2 ] && break; sleep 0.1; done
[ "$(cat "$out/manager.log" 2>/dev/null)" = $'started --application-rules\nstarted ' ] ||
  fail "the menu started Orvane2 as: $(cat "$out/manager.log" 2>/dev/null)"

# a library profile saved meanwhile shows once the menu opens; choosing one puts it into profile 5
library_save Arena 4
[ "$(test_shell OpenIndicatorMenu)" = "(true,)" ] || fail "the indicator's menu did not open"
await_indicator "(['3', $(menu 3 on Arena doom Quake)],)"
choose Quake
await_line "library profile 'Quake' in profile 5 (wrote"
await_indicator "(['5', $(menu 5 on Arena doom Quake)],)"
TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" status >"$out/status.log" 2>&1 ||
  fail "the working file is not the mouse's: $(cat "$out/status.log")"

# the texts of the language Setup.ini names, as the menu opens
printf '[SystemInfo.Desc]\r\nLanguage=German\r\n' >"$program/Setup.ini"
[ "$(test_shell OpenIndicatorMenu)" = "(true,)" ] || fail "the indicator's menu did not open"
texts_in German
await_indicator "(['5', $(menu 5 on Arena doom Quake)],)"

# a host shows the tray's item: the indicator goes, and comes back with the host, made anew
# with what the follower gives it
gjs "$(dirname "$0")/StandInHost.js" &
host=$!
children+=($host)
await_indicator "(@as [],)"
focus org.example.Alpha
await_switch "org.example.Alpha: profile 2" 2
kill "$host"
await_indicator "(['2', $(menu 2 on Arena doom Quake)],)"
end_follower
await_indicator "(['–', $(menu none off)],)"
if grep -E "orvane2@orvane\.org" "$out/shell.log"; then
  fail "the extension wrote into the shell's log"
fi
echo passed
