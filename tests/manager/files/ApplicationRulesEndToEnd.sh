#!/usr/bin/env bash
# The rules dialog as a user drives it, on a real X display with openbox, while
# orvanectl follow runs against a strict vmouse: Orvane2 --application-rules,
# started while a manager runs, ends and has that manager open it over its
# window; Pick application takes the id of the window given the focus during
# its countdown, the rule is added with profile 2 and moved up, another rule is
# removed and Otherwise set to profile 1. Follow.ini must hold exactly that,
# its comments kept, and the follower must switch the mouse by the new rule.
# Screenshots stay in OUT.
#
#   ApplicationRulesEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../follow/x11-session.sh"
source "$(dirname "$0")/rules-dialog.sh"
start_x11_session "$1" "$2"

for name in alpha:xlogo gamma:xeyes; do
  "${name#*:}" -name "${name%%:*}" -xrm '*input: true' >"$out/${name%%:*}.log" 2>&1 &
  children+=($!)
  activate "${name%%:*}"
done
printf '; my rules\n[Follow]\nOtherwise=keep\n\n[Rules]\n; games first\nbeta=3\ngamma=4\n' >"$program/Follow.ini"
# alpha has no rule yet: the follower leaves the mouse alone
activate alpha
start_follower

# a manager runs already: the tray's start has it show the rules
TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" >"$out/first-manager.log" 2>&1 &
first=$!
children+=($first)
xdotool search --sync --name '^Orvane II$' >/dev/null 2>&1
TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" --application-rules >"$out/manager.log" 2>&1 &
second=$!
children+=($second)
await_rules_dialog
for _ in $(seq 100); do running "$second" || break; sleep 0.1; done
! running "$second" || fail "the second start did not end"
wait "$second" || fail "the second start ended with $?"
running "$first" || fail "the first manager ended"
[ "$(xdotool getwindowpid "$dialog")" = "$first" ] || fail "the rules dialog is not the first manager's"
sleep 1
screenshot() { import -window root "$1"; }
screenshot "$out/rules-opened.png"

click 384 251   # Pick application
activate alpha  # the user clicks the application during the countdown
screenshot "$out/rules-countdown.png"
sleep 6
screenshot "$out/rules-picked.png"
click 149 283   # profile 2
click 384 283   # Add: beta, gamma, alpha
click 384 55    # Move up: beta, alpha, gamma
click 60 50     # the first row, beta
click 384 107   # Remove
click 215 347   # Otherwise: profile 1
screenshot "$out/rules-done.png"

expected=$(printf '; my rules\n[Follow]\nOtherwise=1\n\n[Rules]\n; games first\nalpha=2\ngamma=4\n')
[ "$(cat "$program/Follow.ini")" = "$expected" ] || fail "Follow.ini holds: $(cat "$program/Follow.ini")"
[ "$(cat "$program/Follow.ini" | tail -c 1 | od -An -c | tr -d ' ')" = '\n' ] || fail "Follow.ini lost its last line ending"

click 230 403   # OK
activate alpha
await_switch "alpha: profile 2"
activate gamma
await_switch "gamma: profile 4"
check_mouse_took "01 03 "
end_follower
echo "passed; screenshots in $out"
