#!/usr/bin/env bash
# The package's follower in a new sway session of an ordinary user: sway runs
# no XDG autostart entries and starts no graphical-session.target, so the
# package's snippet in /etc/sway/config.d (included by sway's own
# configuration, as Debian's /etc/sway/config does) starts exactly one
# follower; a second one ends at once with status 5; a rule made with
# orvanectl switches the mouse when its Wayland window gets the focus, with
# nothing else typed; and the follower ends with the compositor.
#
#   PackageSwaySessionFollower.sh PACKAGE_FOLDER TESTS_FOLDER FOCUS_CLIENT   (run as root)
set -euo pipefail
deb=$(ls "$1"/orvane2_*.deb)
source "$2/support/background.sh"
source "$(dirname "$0")/package-session.sh"
out=$(mktemp -d /tmp/orvane-sway-session.XXXXXX)
cd "$out"
trap 'end_children; rm -rf "$out"' EXIT

start_session_parts "$deb"
# what nobody runs is copied: the checkout may be private
cp "$3" "$out/focus_client"
printf 'include %s/etc/sway/config.d/*\n' "$root" >"$out/sway.config"
as_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$out/sway.config" >"$out/session.log" 2>&1 &
sway=$!
children+=($sway)
for _ in $(seq 100); do
  WAYLAND_DISPLAY=$(find "$out/run" -maxdepth 1 -name 'wayland-[0-9]' -printf '%f\n' | head -1)
  SWAYSOCK=$(find "$out/run" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
  [ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] && break
  sleep 0.1
done
[ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] || fail "sway did not start"
await_one_follower

as_user orvanectl rule add beta 2 >"$out/rule.log" 2>&1 || fail "orvanectl rule add"
as_user env QT_QPA_PLATFORM=wayland "$out/focus_client" beta >"$out/client.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do as_user swaymsg -t get_tree | grep -q '"app_id": "beta"' && break; sleep 0.1; done
as_user swaymsg '[app_id="beta"] focus' >/dev/null
await_line "$out/session.log" 'beta: profile 2'

# the session ends with its compositor ($sway is the subshell that started it)
pkill -TERM -P "$sway"
await_no_follower
echo "passed"
