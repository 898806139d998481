#!/usr/bin/env bash
# The manager and orvanectl share one strict mouse: while `orvanectl write-all`
# writes every page, a user changes profile 2's X resolution and clicks Apply.
# The manager waits for orvanectl, then writes; both succeed, no report comes
# early, the mouse ends up equal to the manager's working file, and the window
# answers the desktop throughout.
#
#   SharedMouseEndToEnd.sh PROGRAM_FOLDER OUT WINDOW_PING   (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
window_ping=$3
start_manager_session "$1" "$2"
[ "$(send 'strict on')" = ok ] || fail "vmouse did not turn strict"
[ "$(send 'clear-log')" = ok ] || fail "vmouse did not clear its log"

click 175 35    # profile tab 2
click 205 129   # X up of the basic settings

"$window_ping" "$window" 9 >"$out/ping.txt" &
ping_pid=$!
TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" write-all >"$out/ctl.out" 2>&1 &
ctl_pid=$!
# Apply only once orvanectl holds the mouse, so that the manager must wait
for _ in $(seq 100); do
  grep -q "orvanectl write-all" "$socket.lock" 2>/dev/null && break
  sleep 0.05
done
grep -q "orvanectl write-all" "$socket.lock" || fail "orvanectl did not take the mouse's lock"
click 700 710   # Apply
wait "$ctl_pid" || fail "orvanectl write-all failed: $(cat "$out/ctl.out")"
wait "$ping_pid" || fail "window-ping failed"
import -window root "$out/applied.png"

counters=$(send counters)
echo "mouse: $counters"
[[ "$counters" == *" early=0 refused=0 "* ]] || fail "reports came early: $counters"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$working" || fail "the working file lacks X_Rate 0x11 in profile 2"
status=$(TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" status) || fail "the mouse differs from the working file: $status"
longest=$(cat "$out/ping.txt")
echo "longest unanswered ping: ${longest} ms"
# desktops call a window "not responding" after about 5 s; a transfer on the
# interface thread leaves it silent for the whole of orvanectl's write
[ "$longest" -lt 2000 ] || fail "the window left the desktop unanswered for ${longest} ms"
echo "passed; screenshot in $out"
