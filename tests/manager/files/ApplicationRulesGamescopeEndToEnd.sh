#!/usr/bin/env bash
# The rules dialog's Pick application inside gamescope: the manager runs on the
# display where the stand-in publishes gamescope 3.11's properties, in a
# session that says it is gamescope's. During the countdown the stand-in puts
# app 570 on screen and then Steam's overlay over it; the rule added with
# profile 2 must be the game's, steam_app_570. Screenshots stay in OUT.
#
#   ApplicationRulesGamescopeEndToEnd.sh PROGRAM_FOLDER OUT GAMESCOPE_STANDIN
set -euo pipefail
source "$(dirname "$0")/../../follow/x11-session.sh"
source "$(dirname "$0")/rules-dialog.sh"
source "$(dirname "$0")/../../support/gamescope-display.sh"
start_private_session "$1" "$2"
standin=$3
start_gamescope_display
start_standin standin 3.11
export DISPLAY=$gamescope_display XDG_CURRENT_DESKTOP=gamescope
printf '[Rules]\nbeta=3\n' >"$program/Follow.ini"

TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" --application-rules >"$out/manager.log" 2>&1 &
children+=($!)
await_rules_dialog
sleep 1
click 384 251   # Pick application
gamescope_do steam 570 dota2
gamescope_do overlay
sleep 6
import -window root "$out/rules-picked.png"
click 149 283   # profile 2
click 384 283   # Add
click 230 403   # OK
for _ in $(seq 100); do grep -q '^steam_app_570=2$' "$program/Follow.ini" && break; sleep 0.1; done
[ "$(cat "$program/Follow.ini")" = "$(printf '[Rules]\nbeta=3\nsteam_app_570=2')" ] \
  || fail "Follow.ini holds: $(cat "$program/Follow.ini")"
echo "passed; screenshots in $out"
