#!/usr/bin/env bash
# Following the focus inside gamescope, on private X servers: the stand-in
# publishes gamescope's properties on a display of its own, in the form of
# gamescope 3.11 (_NET_ACTIVE_WINDOW listed as supported, never set) and of
# 3.16.25 and later (set too), moving the focus between Steam apps, Steam
# itself (769), its overlay over a game and, out of Steam mode, plain windows.
# The watcher must report the app on screen's ids, stay quiet while gamescope
# rewrites the same app, and end when the display closes; a window manager
# that is not gamescope is refused. Then gamescope started on an X11 desktop
# (openbox, xvfb-run's display): while its window has the focus, the watcher
# reports the game inside it, found through the window's process or, where
# the window does not say it, the one gamescope running.
#
#   GamescopeFocusEndToEnd.sh PROGRAM_FOLDER FOCUS_WATCH GAMESCOPE_STANDIN SCRATCH_FOLDER
set -euo pipefail
program=$1
watch=$2
standin=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
desktop=$DISPLAY
source "$(dirname "$0")/../../support/background.sh"
source "$(dirname "$0")/../../support/gamescope-display.sh"
trap end_children EXIT

# start_watch NAME VARIABLE=VALUE...: the watcher with that environment, fed from fd 3
start_watch() {
  watch_log=$out/$1.log
  mkfifo "$out/$1.in"
  shift
  env "$@" "$watch" <"${watch_log%.log}.in" >"$watch_log" 2>&1 6>&- &
  watcher=$!
  children+=($watcher)
  exec 3>"${watch_log%.log}.in"
}
# Waits up to 5 seconds for the watcher's last "focused" line to be $1.
await_focus() {
  for _ in $(seq 100); do
    [ "$(grep '^focused' "$watch_log" | tail -1)" = "focused $1" ] && return 0
    sleep 0.05
  done
  fail "the focus was not reported as '$1'"
}
# $1 changes nothing that counts: the watcher wakes ("unchanged") but reports no other focus.
check_no_change() {
  local reports unchanged
  reports=$(grep -c '^focused' "$watch_log")
  unchanged=$(grep -c '^unchanged' "$watch_log" || true)
  gamescope_do "$1"
  for _ in $(seq 100); do [ "$(grep -c '^unchanged' "$watch_log")" -gt "$unchanged" ] && break; sleep 0.05; done
  [ "$(grep -c '^unchanged' "$watch_log")" -gt "$unchanged" ] || fail "the watcher did not wake for '$1'"
  sleep 0.3
  [ "$(grep -c '^focused' "$watch_log")" = "$reports" ] || fail "'$1' was reported as another focus"
}
# orvanectl focused with the environment $2...: prints $1 and names the source.
check_focused() {
  local want=$1
  shift
  env "$@" "$program/orvanectl" focused >"$out/focused.out" 2>"$out/focused.err" \
    || fail "orvanectl focused failed: $(cat "$out/focused.err")"
  [ "$(cat "$out/focused.out")" = "$want" ] || fail "orvanectl focused: $(cat "$out/focused.out")"
}
activate() { xdotool search --sync --classname "^$1\$" windowactivate --sync >/dev/null 2>&1; }

# a display without gamescope is refused where the session says it is gamescope's
if XDG_CURRENT_DESKTOP=gamescope "$program/orvanectl" focused >"$out/refused.out" 2>"$out/refused.err"; then
  fail "focused worked on a display without gamescope"
fi
grep -q "is not gamescope's (it has no EWMH window manager)" "$out/refused.err" \
  || fail "no reason given: $(cat "$out/refused.err")"

# gamescope 3.11, Steam mode
start_gamescope_display
start_standin standin-3.11 3.11
start_watch watch-3.11 DISPLAY="$gamescope_display" XDG_CURRENT_DESKTOP=gamescope
await_focus -
grep -qx "source gamescope" "$watch_log" || fail "not the gamescope source"
gamescope_do steam 570 dota2
await_focus "steam_app_570 dota2"
# Steam's overlay takes the input over the game, which stays on screen; gamescope rewrites the same app
check_no_change overlay
check_no_change "recheck 20"
check_focused "steam_app_570 dota2" DISPLAY="$gamescope_display" XDG_CURRENT_DESKTOP=gamescope
grep -qx "orvanectl: seen through gamescope: GAMESCOPE_FOCUSED_APP_GFX" "$out/focused.err" \
  || fail "the source is not named: $(cat "$out/focused.err")"
grep -q "the app on screen, so Steam's overlay over a game keeps the game's profile" "$out/focused.err" \
  || fail "the overlay is not explained: $(cat "$out/focused.err")"
gamescope_do steam 1091500
await_focus steam_app_1091500
gamescope_do steam 769
await_focus steam
gamescope_do none
await_focus -
# out of Steam mode the window's class alone
gamescope_do window alpha Alpha
await_focus "alpha Alpha"
check_no_change "recheck 5"
# known by its compositor's name where the environment does not say so
check_focused "alpha Alpha" DISPLAY="$gamescope_display"
grep -q "through gamescope" "$out/focused.err" || fail "not seen through gamescope: $(cat "$out/focused.err")"
# the display closes: the watcher ends
kill "$gamescope_server"
for _ in $(seq 100); do kill -0 "$watcher" 2>/dev/null || break; sleep 0.05; done
if wait "$watcher"; then fail "the watcher went on without its display"; fi
grep -qx "the display went away" "$watch_log" || fail "the closing was not seen"
exec 3>&-
end_standin

# gamescope 3.16.25 and later set _NET_ACTIVE_WINDOW too; its own properties still count
start_gamescope_display
start_standin standin-3.16 3.16
gamescope_do steam 570
start_watch watch-3.16 DISPLAY="$gamescope_display"
await_focus steam_app_570
grep -qx "source gamescope" "$watch_log" || fail "not the gamescope source with _NET_ACTIVE_WINDOW set"
check_no_change overlay
gamescope_do steam 769
await_focus steam
exec 3>&-
end_standin

# gamescope started on an X11 desktop, beside another window
openbox --sm-disable >"$out/openbox.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do "$program/orvanectl" focused >/dev/null 2>&1 && break; sleep 0.1; done
if XDG_CURRENT_DESKTOP=gamescope "$program/orvanectl" focused >"$out/refused.out" 2>"$out/refused.err"; then
  fail "focused took openbox for gamescope"
fi
grep -q "is not gamescope's (its window manager names itself \"Openbox\")" "$out/refused.err" \
  || fail "no reason given: $(cat "$out/refused.err")"
xlogo -name beta -xrm '*input: true' >"$out/xlogo.log" 2>&1 &
children+=($!)
start_gamescope_display
start_standin standin-nested 3.11 "$desktop"
gamescope_do steam 570 dota2
# openbox gives a new window the focus: it is taken back once gamescope's shows
xdotool search --sync --onlyvisible --classname '^gamescope$' >/dev/null 2>&1
activate beta
start_watch watch-nested DISPLAY="$desktop"
await_focus "beta XLogo"
activate gamescope
await_focus "steam_app_570 dota2"
check_focused "steam_app_570 dota2" DISPLAY="$desktop"
grep -qx "orvanectl: seen through X11: _NET_ACTIVE_WINDOW, inside gamescope: GAMESCOPE_FOCUSED_APP_GFX" \
  "$out/focused.err" || fail "the nested source is not named: $(cat "$out/focused.err")"
gamescope_do steam 1091500
await_focus steam_app_1091500
check_no_change overlay
activate beta
await_focus "beta XLogo"
activate gamescope
await_focus steam_app_1091500
# the nested display closes: the desktop's window counts again, and the watcher goes on
kill "$gamescope_server"
await_focus gamescope
activate beta
await_focus "beta XLogo"
# its window goes with it, as gamescope's does
end_standin
# a window that does not say its process: the one process named gamescope is
# looked into (which a second one on the machine would make unknown)
if pgrep -x gamescope >/dev/null; then
  echo "skipped the window without its process: a gamescope runs on this machine"
else
  ln -s "$standin" "$out/gamescope"
  standin=$out/gamescope
  start_gamescope_display
  start_standin standin-unnamed 3.11 "$desktop" no-pid
  gamescope_do steam 570 dota2
  xdotool search --sync --onlyvisible --classname '^gamescope$' >/dev/null 2>&1
  activate beta
  await_focus "beta XLogo"
  activate gamescope
  await_focus "steam_app_570 dota2"
  end_standin
fi
exec 3>&-
echo "gamescope focus followed: $(cat "$out"/watch-*.log | grep -c '^focused') focus reports"
