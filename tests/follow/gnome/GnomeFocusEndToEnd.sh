#!/usr/bin/env bash
# Following the focus under GNOME Shell (headless). Without the extension
# orvane2@orvane.org enabled, orvanectl focused and follow end with status 4
# and say how to enable it, but on X11 _NET_ACTIVE_WINDOW stands in. Enabled,
# the extension reports what the shell knows of each window: two native
# Wayland windows (Qt, whose app_id is all the shell knows; GTK, which adds
# its application id) and an X11 window through Xwayland (WM_CLASS);
# orvanectl focused prints those ids. While no follower runs, the extension
# writes nothing into the shell's log.
#
#   GnomeFocusEndToEnd.sh PROGRAM_FOLDER FOCUS_CLIENT
set -euo pipefail
program=$1
client=$2
source "$(dirname "$0")/../../support/background.sh"
source "$(dirname "$0")/../../support/gnome-desktop.sh"

# installed as the package does, not enabled
add_extension "$program/gnome-shell/orvane2@orvane.org"
start_gnome_shell
open_window org.example.Alpha env QT_QPA_PLATFORM=wayland "$client" org.example.Alpha
open_window beta-tool env QT_QPA_PLATFORM=wayland "$client" beta-tool
open_window gamma xlogo -name gamma
open_window org.example.Delta gjs "$(dirname "$0")/../../support/gnome-shell/GtkApplicationWindow.js" org.example.Delta
# both end with the status that tells the follower's unit not to start it again
expected="the GNOME Shell extension orvane2@orvane.org is not enabled: gnome-extensions enable orvane2@orvane.org, then log in again"
for command in focused follow; do
  status=0
  timeout 10 "$program/orvanectl" $command >"$out/$command.out" 2>"$out/$command.err" || status=$?
  [ "$status" = 4 ] || fail "orvanectl $command without the extension ended with status $status"
  [[ "$(cat "$out/$command.err")" == "orvanectl: "*": $expected" ]] ||
    fail "orvanectl $command said: $(cat "$out/$command.err")"
done
# the follower names the lack by its word, for the tray and the manager
grep -q '^orvanectl: \[gnome-extension-off\] ' "$out/follow.err" ||
  fail "orvanectl follow named no lack: $(cat "$out/follow.err")"

# GNOME on X11 (here: seen through Xwayland alone) shows every window there
focus gamma
shown=$(env -u WAYLAND_DISPLAY "$program/orvanectl" focused 2>"$out/focused.err") ||
  fail "orvanectl focused on X11 without the extension: $(cat "$out/focused.err")"
[ "$shown" = "gamma XLogo" ] || fail "orvanectl focused on X11 without the extension: '$shown'"
grep -qx "orvanectl: seen through X11: _NET_ACTIVE_WINDOW" "$out/focused.err" ||
  fail "orvanectl focused on X11 named: $(cat "$out/focused.err")"

# the shell found the extension at its start, so it can enable it now
gsettings set org.gnome.shell enabled-extensions "['orvane-test@orvane.org', 'orvane2@orvane.org']"
for _ in $(seq 100); do
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Extensions.GetExtensionInfo orvane2@orvane.org | grep -q "'state': <1.0>" && break
  sleep 0.1
done
gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
  --method org.gnome.Shell.Extensions.GetExtensionInfo orvane2@orvane.org | grep -q "'state': <1.0>" ||
  fail "the shell did not enable the extension"

# window, then what orvanectl focused prints for it
windows=(
  "org.example.Alpha" "org.example.Alpha org.example.Alpha"
  "beta-tool" "beta-tool beta-tool"
  "gamma" "gamma XLogo"
  "org.example.Delta" "org.example.Delta org.example.Delta org.example.Delta"
)
for ((i = 0; i < ${#windows[@]}; i += 2)); do
  focus "${windows[i]}"
  shown=$(timeout 10 "$program/orvanectl" focused 2>"$out/focused.err") || fail "orvanectl focused: $(cat "$out/focused.err")"
  [ "$shown" = "${windows[i + 1]}" ] || fail "orvanectl focused on ${windows[i]}: '$shown'"
  grep -qx "orvanectl: seen through GNOME Shell: the extension orvane2@orvane.org" "$out/focused.err" ||
    fail "orvanectl focused named no source: $(cat "$out/focused.err")"
  echo "${windows[i]}: $shown"
done
# what the shell writes of the extension's errors: its own log line, and the
# extension's files in a stack or a warning
if grep -E "[Ee]xtension orvane2@orvane\.org:|load extension orvane2@orvane\.org|/orvane2@orvane\.org/" "$out/shell.log"; then
  fail "the extension wrote into the shell's log"
fi
echo passed
