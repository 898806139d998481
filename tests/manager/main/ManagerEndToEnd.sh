#!/usr/bin/env bash
# The real program folder on a real X display against the vmouse program: a user
# clicks the second profile tab, one X-resolution step up and Apply; the mouse and
# the working file must both hold the change. Screenshots stay in OUT.
#
#   ManagerEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source_folder=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
program="$out/Orvane2"
cp -r "$source_folder" "$program"
rm -f "$program/debug.xml"
export XDG_RUNTIME_DIR="$out/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
working="$program/Database/VID1209_PID0001/__working.xml"
socket="$out/vmouse.sock"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
send() { "$program/vmouse" --socket "$socket" --send "$1"; }

"$program/vmouse" --socket "$socket" --state "$out/vmouse.state" --from-profile "$working" &
vmouse_pid=$!
manager_pid=
cleanup() {
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  send quit >/dev/null 2>&1 || kill "$vmouse_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -S "$socket" ] && break
  sleep 0.1
done
[ -S "$socket" ] || fail "vmouse did not start"

TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" &
manager_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Orvane II$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the main window did not appear"
sleep 1
import -window root "$out/start.png"

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.5
}
click 175 35    # profile tab 2 (100 + 50, 10; 50 x 50)
click 205 129   # X up of the basic settings (panel at 10, 70; button at 150, 50; 90 x 18)
click 700 710   # Apply (650, 700; 100 x 20)
import -window root "$out/applied.png"

state=$(send state)
[[ "$state" == *"active=1"* ]] || fail "the mouse's active profile: $state"
page=$(send "page 0")
page=${page#ok }
# profile headers start at byte 64 of page 0, 8 bytes each; X_Rate is their byte 3
[ "${page:150:2}" = "11" ] || fail "the mouse's profile 2 X rate is 0x${page:150:2}, not 0x11"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$working" || fail "the working file lacks X_Rate 0x11 in profile 2"
echo "passed; screenshots in $out"
