#!/usr/bin/env bash
# The start-up question on a real X display with openbox as the window manager:
# the mouse holds another X resolution than the working file, so the manager asks
# whether to read the mouse. Alt+F4 (openbox's close) and Escape leave the box
# open and touch neither the mouse nor the working file; No then writes the
# working file's configuration to the mouse and the main window opens. The box's
# screenshot stays in OUT.
#
#   StartupQuestionEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
prepare_manager_folder "$1" "$2"

# profile 2's X rate in the mouse: profile headers start at byte 64 of page 0,
# 8 bytes each, X_Rate is their byte 3
mouse_x_rate() {
  local header_page
  header_page=$(page 0)
  echo "${header_page:150:2}"
}
# the manager's visible windows (the box has no title of its own)
visible_windows() { xdotool search --onlyvisible --pid "$manager_pid" 2>/dev/null || true; }

# the mouse's configuration: a user file beside the working file
mouse_profile="$(dirname "$working")/mouse.xml"
sed 's/\(ProfileIndex="0x1" .*X_Rate="\)0x10"/\10x11"/' "$working" >"$mouse_profile"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$mouse_profile" || fail "the mouse's configuration was not made"
start_vmouse "$mouse_profile"

openbox --sm-disable >"$out/openbox.log" 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" 2>/dev/null || true; end_manager_session' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

start_manager_until_box
[ -n "$box" ] || fail "the start-up question did not appear"
sleep 1
import -window root "$out/question.png"
[ "$(mouse_x_rate)" = 11 ] || fail "the mouse changed before the question was answered"
stamp=$(stat -c %y "$working")

xdotool windowactivate --sync "$box"
xdotool key --clearmodifiers alt+F4
sleep 1
[ "$(visible_windows)" = "$box" ] || fail "Alt+F4 closed the question"
xdotool key --clearmodifiers Escape
sleep 1
[ "$(visible_windows)" = "$box" ] || fail "Escape closed the question"
[ "$(mouse_x_rate)" = 11 ] || fail "closing the question wrote the working file to the mouse"
[ "$(stat -c %y "$working")" = "$stamp" ] || fail "closing the question rewrote the working file"

# No (146, 100 in the box; its picture is larger than 20 x 10)
xdotool mousemove --window "$box" 156 110 click 1
main_window_shows || fail "No did not open the main window"
[ "$(mouse_x_rate)" = 10 ] || fail "No did not write the working file to the mouse"
echo "passed; screenshot in $out"
