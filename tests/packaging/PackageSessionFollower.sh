#!/usr/bin/env bash
# The package's follower in a new X11 session of an ordinary user:
# openbox-session runs the XDG autostart entries of the package, and they
# start exactly one follower; a second one, as the user unit starts it when
# the session runs graphical-session.target, ends at once with status 5 and
# leaves the first one be; a rule made with orvanectl switches the mouse when
# its window gets the focus, with nothing else typed; and the follower ends
# with the display.
#
#   PackageSessionFollower.sh PACKAGE_FOLDER TESTS_FOLDER     (run as root, under no X server)
set -euo pipefail
deb=$(ls "$1"/orvane2_*.deb)
source "$2/support/background.sh"
source "$(dirname "$0")/package-session.sh"
out=$(mktemp -d /tmp/orvane-session.XXXXXX)
cd "$out"
trap 'end_children; rm -rf "$out"' EXIT

start_session_parts "$deb"
as_user Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
children+=($xvfb)
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  sleep 0.1
done
[ -s "$out/display" ] || fail "Xvfb did not start"
display=:$(cat "$out/display")

as_user openbox-session >"$out/session.log" 2>&1 &
children+=($!)
await_one_follower

as_user orvanectl rule add beta 2 >"$out/rule.log" 2>&1 || fail "orvanectl rule add"
as_user xlogo -name beta >"$out/xlogo.log" 2>&1 &
children+=($!)
DISPLAY=$display xdotool search --sync --classname '^beta$' windowactivate --sync >/dev/null 2>&1
await_line "$out/session.log" 'beta: profile 2'

# the session ends with its display ($xvfb is the subshell that started it)
pkill -TERM -P "$xvfb"
await_no_follower
echo "passed"
