#!/usr/bin/env bash
# Following the focus under a wlroots compositor: sway without a screen
# (headless backend, pixman renderer), two Wayland windows with different
# app_ids, the focus moved with swaymsg. The watcher must report each app_id
# and stay asleep while nothing changes, and know the manager's window;
# orvanectl focused must print the same.
# sway refuses to run as root: as root, everything on the desktop runs as
# nobody, with a runtime folder of its own.
#
#   SwayFocusEndToEnd.sh PROGRAM_FOLDER FOCUS_WATCH FOCUS_CLIENT
set -euo pipefail
program=$1
watch=$2
client=$3
out=$(mktemp -d /tmp/orvane-sway.XXXXXX)
chmod 755 "$out"
mkdir -m 700 "$out/run" "$out/home"
user=()
if [ "$(id -u)" -eq 0 ]; then
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$out/run" "$out/home"
fi
children=()
cleanup() {
  [ ${#children[@]} -eq 0 ] || kill "${children[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  for log in "$out"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}
on_desktop() {
  env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/run" ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} \
    ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} "${user[@]}" "$@"
}
await_focus() {
  for _ in $(seq 100); do
    [ "$(grep '^focused' "$out/watch.log" | tail -1)" = "focused $1" ] && return 0
    sleep 0.05
  done
  fail "the focus was not reported as '$1'"
}
focus() { on_desktop swaymsg "[app_id=\"$1\"] focus" >/dev/null; }

: >"$out/sway.config"
unset WAYLAND_DISPLAY SWAYSOCK
on_desktop env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$out/sway.config" >"$out/sway.log" 2>&1 &
children+=($!)
socket=''
ipc=''
for _ in $(seq 100); do
  socket=$(find "$out/run" -maxdepth 1 -name 'wayland-[0-9]' -printf '%f\n' | head -1)
  ipc=$(find "$out/run" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  sleep 0.1
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then fail "sway did not start"; fi
export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc

for app in org.example.Alpha beta-tool; do
  on_desktop env QT_QPA_PLATFORM=wayland "$client" "$app" >"$out/client-$app.log" 2>&1 &
  children+=($!)
  for _ in $(seq 100); do on_desktop swaymsg -t get_tree | grep -q "\"app_id\": \"$app\"" && break; sleep 0.1; done
done

mkfifo "$out/watch.in"
on_desktop "$watch" <"$out/watch.in" >"$out/watch.log" 2>&1 &
children+=($!)
exec 3>"$out/watch.in"
await_focus "beta-tool"
grep -qx "source Wayland" "$out/watch.log" || fail "not the Wayland source"

focus org.example.Alpha
await_focus "org.example.Alpha"
focus beta-tool
await_focus "beta-tool"
focus org.example.Alpha
await_focus "org.example.Alpha"
shown=$(on_desktop "$program/orvanectl" focused)
[ "$shown" = "org.example.Alpha" ] || fail "orvanectl focused: $shown"

# nothing happens on the desktop: the watcher sleeps
quiet_before=$(wc -l <"$out/watch.log")
sleep 1.5
[ "$(wc -l <"$out/watch.log")" = "$quiet_before" ] || fail "the watcher woke while nothing happened"

# the manager (here its message that no mouse is attached) is known as such; it
# runs from a copy, so it does not touch the build's working file
cp -r "$program" "$out/Orvane2"
on_desktop env QT_QPA_PLATFORM=wayland TAMSEL_DEVICE="virtual:$out/no-mouse" "$out/Orvane2/Orvane2" \
  >"$out/manager.log" 2>&1 &
children+=($!)
for _ in $(seq 300); do grep -q '^focused.* manager$' "$out/watch.log" && break; sleep 0.05; done
grep -q '^focused.* manager$' "$out/watch.log" || fail "the manager's window was not recognised"
on_desktop "$program/orvanectl" focused | grep -q "(the Orvane2 manager" || fail "orvanectl focused does not name the manager"

exec 3>&-
echo "Wayland focus followed: $(grep -c '^focused' "$out/watch.log") focus reports"
