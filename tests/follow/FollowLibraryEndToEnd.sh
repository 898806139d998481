#!/usr/bin/env bash
# orvanectl follow with profiles of the profile library, on X11 (xvfb-run,
# openbox) against a strict vmouse. Two library profiles, kept from profiles 2
# and 3, are named by the rules of two windows: focusing each window puts its
# profile into profile 5 and selects it, the working file stays equal to the
# mouse and profiles 1-4 keep every byte. With library slots 4,5, coming back
# to a window whose profile a slot holds writes no page. No report comes early
# or is refused, and the follower complains of nothing.
#
#   FollowLibraryEndToEnd.sh PROGRAM_FOLDER OUT
set -euo pipefail
source "$(dirname "$0")/x11-session.sh"
start_x11_session "$1" "$2"
ctl() { env TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" "$@"; }
for name in alpha:xeyes beta:xlogo; do
  "${name#*:}" -name "${name%%:*}" -xrm '*input: true' >"$out/${name%%:*}.log" 2>&1 &
  children+=($!)
  activate "${name%%:*}"
done

# profiles 1-4 as the mouse holds them: their headers on page 0 (bytes 64-95)
# and their button pages 1-8 (two per profile)
user_profiles() {
  send "page 0" | cut -c $((4 + 128 + 1))-$((4 + 192))
  for page in $(seq 8); do send "page $page"; done
}
expect_equal_mouse() {
  ctl status >"$out/status.log" 2>&1 || fail "the mouse differs from the working file: $(cat "$out/status.log")"
  [ "$(user_profiles)" = "$before" ] || fail "profiles 1-4 of the mouse changed"
}

ctl library save Quake 2 >/dev/null
ctl library save "Half-Life 2" 3 >/dev/null
ctl rule add alpha Quake >/dev/null
ctl rule add beta "Half-Life 2" >/dev/null
before=$(user_profiles)

activate alpha
start_follower
await_switch "alpha: library profile 'Quake' in profile 5 (wrote 2 pages)"
expect_equal_mouse
activate beta
await_line "beta: library profile 'Half-Life 2' in profile 5 (wrote"
expect_equal_mouse
activate alpha
await_switch "alpha: library profile 'Quake' in profile 5 (wrote 2 pages)" 2
expect_equal_mouse
selected=$(send log | sed -n 's/^[0-9]* set 0509fe\(..\).*/\1/p' | tr '\n' ' ')
[ "$selected" = "04 04 04 " ] || fail "the mouse took the profiles '$selected', not '04 04 04 '"

# two slots: alpha's profile goes into profile 4, used longest ago (never);
# then each window finds its profile in a slot and no page is written
ctl library slots 4,5 >/dev/null
activate beta
await_line "beta: library profile 'Half-Life 2' in profile 4 (wrote"
ctl status >/dev/null || fail "the mouse differs from the working file after profile 4 took a library profile"
send clear-log >/dev/null
activate alpha
await_switch "alpha: library profile 'Quake' in profile 5"
activate beta
await_switch "beta: library profile 'Half-Life 2' in profile 4"
activate alpha
await_switch "alpha: library profile 'Quake' in profile 5" 2
if send log | grep -q ' set 0507'; then fail "a page was written for a profile a slot holds"; fi
ctl status >/dev/null || fail "the mouse differs from the working file at the end"
end_follower
echo passed
