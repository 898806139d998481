#!/usr/bin/env bash
# orvanectl follow on X11, in a private X server (xvfb-run) with openbox as the
# window manager, against a strict vmouse. Rules alpha=2, beta=3, gamma=3; the
# focus is moved with xdotool. The mouse's log must hold exactly the expected
# SetActiveProfile reports: none for a focus that passes in less than the settle
# time, none for the manager's window, none when the mouse holds the rule's
# profile already; a profile chosen with the mouse's button stands until the
# focus moves on. No page is written and no report comes early.
#
#   FollowX11EndToEnd.sh PROGRAM_FOLDER OUT
set -euo pipefail
out=$2
rm -rf "$out"
mkdir -p "$out"
cp -r "$1" "$out/Orvane2"
program=$out/Orvane2
rm -f "$program/debug.xml"
export XDG_RUNTIME_DIR=$out/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$out/vmouse.sock
unset WAYLAND_DISPLAY
children=()
trap '[ ${#children[@]} -eq 0 ] || kill "${children[@]}" 2>/dev/null || true' EXIT

fail() {
  echo "FAILED: $*" >&2
  for log in "$out"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}
send() { "$program/vmouse" --socket "$socket" --send "$1"; }
activate() { xdotool search --sync --classname "^$1\$" windowactivate --sync >/dev/null 2>&1; }
# Waits for the follower's line $1, at most 5 seconds.
await_switch() {
  for _ in $(seq 100); do
    grep -qx "$1" "$out/follow.log" && return 0
    sleep 0.05
  done
  fail "the follower did not print '$1'"
}
# The profile indexes of the SetActiveProfile reports since the last clear-log.
switches() { send log | sed -n 's/^[0-9]* set 0509fe\(..\).*/\1/p' | tr '\n' ' '; }

"$program/vmouse" --socket "$socket" --state "$out/vmouse.state" \
  --from-profile "$program/Database/VID1209_PID0001/__working.xml" >"$out/vmouse.log" 2>&1 &
children+=($!)
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ "$(send 'strict on')" = ok ] || fail "vmouse did not start"

openbox --sm-disable >"$out/openbox.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do "$program/orvanectl" focused >/dev/null 2>&1 && break; sleep 0.1; done
for name in alpha:xeyes beta:xlogo gamma:xcalc; do
  "${name#*:}" -name "${name%%:*}" -xrm '*input: true' >"$out/${name%%:*}.log" 2>&1 &
  children+=($!)
  activate "${name%%:*}"
done
printf '; which profile for which window\n[Rules]\nalpha=2\nbeta=3\ngamma=3\n' >"$program/Follow.ini"

activate alpha
send clear-log >/dev/null
TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" follow >"$out/follow.log" 2>"$out/follow.err" &
follower=$!
children+=($follower)
await_switch "alpha: profile 2"

# alt-tab over beta and back, quicker than the settle time
xdotool search --classname '^beta$' windowactivate search --classname '^alpha$' windowactivate >/dev/null 2>&1
sleep 0.5
# the manager's window (its message that no mouse is attached) switches nothing
TAMSEL_DEVICE="virtual:$out/no-mouse" XDG_RUNTIME_DIR="$out/run" "$program/Orvane2" >"$out/manager.log" 2>&1 &
children+=($!)
xdotool search --sync --classname '^Orvane2$' >/dev/null 2>&1
sleep 0.5
activate beta
await_switch "beta: profile 3"
# gamma's rule is the profile the mouse holds already
activate gamma
sleep 0.5
# the mouse's own button chooses profile 4; it stands while gamma keeps the
# focus, and beta's rule takes over when the focus moves there
send "profile-report 3" >/dev/null
sleep 0.5
activate beta
for _ in $(seq 100); do [ "$(grep -c '^beta: profile 3$' "$out/follow.log")" -eq 2 ] && break; sleep 0.05; done

kill -TERM "$follower"
wait "$follower" || fail "orvanectl follow ended with status $? on SIGTERM"
seen=$(switches)
echo "switches (profile indexes): $seen"
echo "follower said: $(tr '\n' '|' <"$out/follow.log")"
[ "$seen" = "01 02 02 " ] || fail "the mouse took the profiles '$seen', not '01 02 02 '"
counters=$(send counters)
echo "mouse: $counters"
[[ "$counters" == *" early=0 refused=0 "* ]] || fail "reports came early: $counters"
if send log | grep -q ' set 0507'; then fail "a page was written"; fi
[ ! -s "$out/follow.err" ] || fail "the follower complained: $(cat "$out/follow.err")"
echo passed
