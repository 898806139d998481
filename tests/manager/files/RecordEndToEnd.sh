#!/usr/bin/env bash
# --record in the manager and the follower, on a real X display with openbox
# against a strict vmouse: each recording holds every report the mouse took,
# one line each, in the order it took them.
#
#   RecordEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../follow/x11-session.sh"
start_x11_session "$1" "$2"

# reports_match RECORDING: the recording's reports are the mouse's log, in order
reports_match() {
  local recorded taken
  recorded=$(grep -E '^[0-9]+ (mouse|loader) ' "$1" | cut -d' ' -f5,6)
  taken=$(send log | tail -n +2 | cut -d' ' -f2,3)
  [ -n "$recorded" ] || fail "$1 holds no report"
  [ "$recorded" = "$taken" ] || fail "$1 differs from what the mouse took: $(diff <(echo "$recorded") <(echo "$taken") | head -5)"
  head -n1 "$1" | grep -qx 'orvane-recording 1' || fail "$1 has no header"
}

send clear-log >/dev/null
TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" --record "$out/manager.rec" >"$out/manager.log" 2>&1 &
manager=$!
children+=($manager)
xdotool search --sync --name '^Orvane II$' >/dev/null 2>&1
# the start compares every page's checksum before the window shows
reports_match "$out/manager.rec"
grep -q ' get 0509fc' "$out/manager.rec" || fail "the start's checksum questions are not recorded"
[ "$(cat "$program/last-recording")" = "$out/manager.rec" ] || fail "the data folder does not note the recording"
kill -TERM "$manager"
wait "$manager" || true

xlogo -name alpha -xrm '*input: true' >"$out/alpha.log" 2>&1 &
children+=($!)
printf '[Follow]\nOtherwise=keep\n[Rules]\nalpha=2\n' >"$program/Follow.ini"
send clear-log >/dev/null
TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" follow --record "$out/follow.rec" >"$out/follow.log" \
  2>"$out/follow.err" &
follower=$!
children+=($follower)
activate alpha
await_switch "alpha: profile 2"
end_follower
reports_match "$out/follow.rec"
grep -q ' set 0509fe0100000000 ok$' "$out/follow.rec" || fail "the switch is not recorded"
echo "passed"
