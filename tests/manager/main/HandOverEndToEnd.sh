#!/usr/bin/env bash
# A second manager started while the first one's Apply waits for the mouse (held
# here by another holder of its lock), and that wait ends in a message: the first
# one closes the message and ends, the second one waits for that and opens its
# window. One manager runs at the end, with its window.
#
#   HandOverEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
# the first manager gives up on the mouse after 4 s: Apply then shows its message
ORVANE_MOUSE_WAIT=4 start_manager_session "$1" "$2"
first=$manager_pid
trap 'kill "$first" 2>/dev/null || true; end_manager_session' EXIT

click 175 35    # profile tab 2
click 205 129   # X up of the basic settings
exec 9<>"$socket.lock"
flock 9
click 700 710   # Apply, which waits for the mouse

# the lock stays with this script's descriptor only
TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" 9>&- &
second=$!
manager_pid=$second
for _ in $(seq 300); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "the first manager did not end"
wait "$first" || fail "the first manager ended with $?"
exec 9>&-   # the second one's start-up may have the mouse now

for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Orvane II$' >/dev/null 2>&1 && break
  sleep 0.1
done
kill -0 "$second" 2>/dev/null || fail "the second manager ended"
windows=$(xdotool search --onlyvisible --name '^Orvane II$' 2>/dev/null || true)
[ "$(echo "$windows" | grep -c .)" = 1 ] || fail "not one main window: $windows"
[ "$(xdotool getwindowpid "$windows")" = "$second" ] || fail "the main window is not the second manager's"
screenshot "$out/handed-over.png"
echo "passed; screenshot in $out"
