#!/usr/bin/env bash
# orvanectl follow inside gamescope, against a strict vmouse: the stand-in
# publishes gamescope 3.11's properties (_NET_ACTIVE_WINDOW listed, never set)
# on an X server of its own before the follower starts, in a session that says
# it is gamescope's (XDG_CURRENT_DESKTOP). Rules steam_app_570=2,
# steam_app_1091500=3, steam=4; the stand-in moves the focus between apps 570,
# 1091500 and Steam itself (769). Each move is one switch; Steam's overlay over
# a game and gamescope rewriting the same app switch nothing; no report comes
# early or is refused. When the display closes the follower ends with status 1.
#
#   FollowGamescopeEndToEnd.sh PROGRAM_FOLDER OUT GAMESCOPE_STANDIN
set -euo pipefail
source "$(dirname "$0")/x11-session.sh"
source "$(dirname "$0")/../support/gamescope-display.sh"
start_private_session "$1" "$2"
standin=$3
start_gamescope_display
start_standin standin 3.11
gamescope_do steam 570 dota2
export DISPLAY=$gamescope_display XDG_CURRENT_DESKTOP=gamescope
printf '[Rules]\nsteam_app_570=2\nsteam_app_1091500=3\nsteam=4\n' >"$program/Follow.ini"

start_follower
await_switch "steam_app_570: profile 2"
grep -qx "follows the focus through gamescope: GAMESCOPE_FOCUSED_APP_GFX.*" "$out/follow.log" \
  || fail "not following through gamescope: $(head -n1 "$out/follow.log")"
gamescope_do steam 1091500
await_switch "steam_app_1091500: profile 3"
# the overlay takes the input over the game, and gamescope rewrites its properties
gamescope_do overlay
gamescope_do "recheck 50"
sleep 0.5
gamescope_do steam 769
await_switch "steam: profile 4"
gamescope_do steam 570 dota2
await_switch "steam_app_570: profile 2" 2
gamescope_do "recheck 50"
sleep 0.5
check_mouse_took "01 02 03 01 "
end_follower

# the display closes: the follower says so and ends with status 1
start_follower
await_line "follows the focus"
kill "$gamescope_server"
for _ in $(seq 100); do running "$follower" || break; sleep 0.05; done
status=0
wait "$follower" || status=$?
[ "$status" = 1 ] || fail "the follower ended with status $status when the display closed"
grep -qx "orvanectl: the gamescope display went away" "$out/follow.err" \
  || fail "the follower did not say the display went away: $(cat "$out/follow.err")"
echo passed
