#!/usr/bin/env bash
# A second manager started while the first one's Apply waits for the mouse (held
# here by another holder of its lock), its window covered by another: the second
# one ends at once without a window, the first one stays, its window comes to
# the front and its Apply goes on to write the edit once the mouse is free. Then
# a second start with --application-rules shows the rules in the first manager.
# The raised window's screenshot stays in OUT.
#
#   HandOverEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
start_manager_session "$1" "$2"
first=$manager_pid
trap 'kill "${cover:-}" 2>/dev/null || true; end_manager_session' EXIT

# profile 2's X rate in the mouse: profile headers start at byte 64 of page 0,
# 8 bytes each, X_Rate is their byte 3
mouse_x_rate() {
  local header_page
  header_page=$(page 0)
  echo "${header_page:150:2}"
}
visible_windows() { xdotool search --onlyvisible --pid "$first" 2>/dev/null || true; }
# the colour of the screen at the main window's point X, Y
colour_at() {
  import -window root "$out/probe.png"
  convert "$out/probe.png" -format "%[pixel:p{$((window_x + $1)),$((window_y + $2))}]" info:
}

[ "$(mouse_x_rate)" = 10 ] || fail "the mouse does not start with the working file's X rate"
click 175 35    # profile tab 2
click 205 129   # X up of the basic settings
exec 9<>"$socket.lock"
flock 9
click 700 710   # Apply, which waits for the mouse

# a window over the whole screen, as a window the user went on to would
xmessage -geometry 1280x1024+0+0 -bg '#102030' 'covering' 9>&- &
cover=$!
for _ in $(seq 50); do
  [ "$(colour_at 400 300)" = "srgb(16,32,48)" ] && break
  sleep 0.1
done
[ "$(colour_at 400 300)" = "srgb(16,32,48)" ] || fail "the covering window did not show"

# the lock stays with this script's descriptor only
second_status=0
timeout 20 env TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" 9>&- || second_status=$?
[ "$second_status" = 0 ] || fail "the second start ended with $second_status"
kill -0 "$first" 2>/dev/null || fail "the first manager ended"
for _ in $(seq 50); do
  [ "$(colour_at 400 300)" != "srgb(16,32,48)" ] && break
  sleep 0.1
done
[ "$(colour_at 400 300)" != "srgb(16,32,48)" ] || fail "the first manager's window did not come to the front"
screenshot "$out/raised.png"
windows=$(xdotool search --onlyvisible --name '^Orvane II$' 2>/dev/null || true)
[ "$(echo "$windows" | grep -c .)" = 1 ] || fail "not one main window: $windows"
[ "$(xdotool getwindowpid "$windows")" = "$first" ] || fail "the main window is not the first manager's"

exec 9>&-   # Apply goes on with the edit it was given
for _ in $(seq 100); do
  [ "$(mouse_x_rate)" = 11 ] && break
  sleep 0.1
done
[ "$(mouse_x_rate)" = 11 ] || fail "the edit did not reach the mouse: X rate $(mouse_x_rate)"

before=$(visible_windows | grep -c .)
second_status=0
timeout 20 env TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" --application-rules || second_status=$?
[ "$second_status" = 0 ] || fail "the second start for the rules ended with $second_status"
for _ in $(seq 50); do
  [ "$(visible_windows | grep -c .)" -gt "$before" ] && break
  sleep 0.1
done
[ "$(visible_windows | grep -c .)" -gt "$before" ] || fail "the rules did not show in the first manager"
screenshot "$out/rules.png"
kill -0 "$first" 2>/dev/null || fail "the first manager ended"
echo "passed; screenshots in $out"
