#!/usr/bin/env bash
# orvanectl follow on X11, in a private X server (xvfb-run) with openbox as the
# window manager, against a strict vmouse. Rules alpha=2, beta=3, gamma=3; the
# focus is moved with xdotool. The mouse's log must hold exactly the expected
# SetActiveProfile reports: none for a focus that passes in less than the settle
# time, none for the manager's window, none when the mouse holds the rule's
# profile already; a profile chosen with the mouse's button stands until the
# focus moves on; a mouse that comes back gets the profile of the application
# in focus. The follower writes no page; beside orvanectl write-all it waits
# its turn, and no report comes early. A busy desktop does not hold a switch
# back, rules changed reach the application in focus at once, and a switch
# that met a busy mouse is made when it is free; SIGTERM ends the follower at
# once even then.
#
#   FollowX11EndToEnd.sh PROGRAM_FOLDER OUT X11_NOISE
set -euo pipefail
out=$2
rm -rf "$out"
mkdir -p "$out"
cp -r "$1" "$out/Orvane2"
program=$out/Orvane2
rm -f "$program/debug.xml"
export XDG_RUNTIME_DIR=$out/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
source "$(dirname "$0")/../support/background.sh"
trap end_children EXIT

run_as() { "$@"; }
source "$(dirname "$0")/follow-checks.sh"
activate() { xdotool search --sync --classname "^$1\$" windowactivate --sync >/dev/null 2>&1; }
start_strict_mouse

openbox --sm-disable >"$out/openbox.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do "$program/orvanectl" focused >/dev/null 2>&1 && break; sleep 0.1; done
for name in alpha:xeyes beta:xlogo gamma:xcalc; do
  "${name#*:}" -name "${name%%:*}" -xrm '*input: true' >"$out/${name%%:*}.log" 2>&1 &
  children+=($!)
  activate "${name%%:*}"
done
write_rules alpha beta gamma

activate alpha
start_follower
await_switch "alpha: profile 2"

# alt-tab over beta and back, quicker than the settle time
alpha=$(xdotool search --classname '^alpha$' | head -n1)
beta=$(xdotool search --classname '^beta$' | head -n1)
xdotool windowactivate "$beta" windowactivate "$alpha" >/dev/null 2>&1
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
await_switch "beta: profile 3" 2
check_mouse_took "01 02 02 "
# while orvanectl writes every page, the focus moves: the follower waits for
# the mouse, then switches; the pages stay those of the working file
run_as env TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" write-all >"$out/write-all.log" 2>&1 &
writer=$!
for _ in $(seq 100); do grep -q "orvanectl write-all" "$socket.lock" 2>/dev/null && break; sleep 0.05; done
activate alpha
wait "$writer" || fail "orvanectl write-all failed beside the follower: $(cat "$out/write-all.log")"
await_switch "alpha: profile 2" 2
run_as env TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" status >"$out/status.log" 2>&1 \
  || fail "the mouse differs from the working file: $(cat "$out/status.log")"
# the mouse goes away; the focus moves meanwhile; when the mouse is back it
# gets the profile of the application in focus
send quit >/dev/null
activate beta
sleep 0.5
start_strict_mouse
send clear-log >/dev/null
await_switch "beta: profile 3" 3
# a busy desktop (a window retitling itself, the root's properties changing
# every 40 ms) does not hold the switch back: only another application does
"$3" 40 "$alpha" &
noise=$!
children+=($noise)
activate alpha
await_switch "alpha: profile 2" 3
kill "$noise"
# rules changed from the application in focus reach it at once
"$program/orvanectl" rule add alpha 4 >/dev/null
await_switch "alpha: profile 4"
# a switch that meets a busy mouse is made when the mouse is free
hold_mouse
activate beta
await_line "beta: waits for the mouse"
release_mouse
await_switch "beta: profile 3" 4
check_mouse_took "02 01 03 02 "
# SIGTERM ends the follower at once while a switch waits for the mouse
hold_mouse
activate alpha
await_line "alpha: waits for the mouse"
end_follower
release_mouse
echo passed
