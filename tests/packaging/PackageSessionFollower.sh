#!/usr/bin/env bash
# The package's follower in a new X11 session of an ordinary user (nobody, with
# a fresh home folder): openbox-session runs the XDG autostart entries of the
# package unpacked into a scratch root, and they start exactly one follower; a
# second one, as the user unit starts it when the session runs
# graphical-session.target, ends at once with status 5 and leaves the first
# one be; a rule made with orvanectl switches the mouse when its window gets
# the focus, with nothing else typed; and the follower ends with the display.
#
#   PackageSessionFollower.sh PACKAGE_FOLDER TESTS_FOLDER     (run as root, under no X server)
set -euo pipefail
deb=$(ls "$1"/orvane2_*.deb)
source "$2/support/background.sh"
out=$(mktemp -d /tmp/orvane-session.XXXXXX)
chmod 755 "$out"
cd "$out"
trap 'end_children; rm -rf "$out"' EXIT

root=$out/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/lib/orvane2
home=$out/home
mkdir -p "$home" "$out/run"
chown 65534:65534 "$home" "$out/run" "$out"
chmod 700 "$out/run"
socket=$out/run/vmouse.sock
# the session's bus at its usual place in the runtime folder, the package's
# autostart entries as the system's, and its launchers first on the PATH
as_user() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$out/run" \
    XDG_CONFIG_DIRS="$root/etc/xdg" DBUS_SESSION_BUS_ADDRESS="unix:path=$out/run/bus" \
    TAMSEL_DEVICE="virtual:$socket" ${display:+DISPLAY=$display} \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
# the followers started from the scratch root's program folder, whoever started them
followers() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$program/orvanectl" ] && echo "${p#/proc/}"
  done
  return 0
}
bus_owner() {
  as_user dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.orvane.Orvane2.Follower 2>/dev/null |
    awk '{print $2}'
}

as_user "$program/vmouse" --socket "$socket" --state "$out/run/vmouse.state" \
  --from-profile "$program/Database/VID1209_PID0001/__default.xml" >"$out/vmouse.log" 2>&1 &
children+=($!)
as_user dbus-daemon --session --nofork --address="unix:path=$out/run/bus" >"$out/bus.log" 2>&1 &
children+=($!)
as_user Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
children+=($xvfb)
for _ in $(seq 100); do
  [ -s "$out/display" ] && [ -S "$socket" ] && [ -S "$out/run/bus" ] && break
  sleep 0.1
done
[ -s "$out/display" ] || fail "Xvfb did not start"
display=:$(cat "$out/display")

as_user openbox-session >"$out/session.log" 2>&1 &
children+=($!)
for _ in $(seq 200); do
  [ -n "$(bus_owner)" ] && break
  sleep 0.1
done
owner=$(bus_owner)
[ -n "$owner" ] || fail "no follower took its name on the session bus"
[ "$(followers)" = "$owner" ] || fail "the session's followers are $(followers | xargs), the bus name's owner $owner"

status=0
as_user orvanectl follow >"$out/second.log" 2>&1 || status=$?
[ "$status" = 5 ] || fail "a second follower ended with status $status"
grep -q "a follower runs in this session already: process $owner has org.orvane.Orvane2.Follower" "$out/second.log" ||
  fail "the second follower did not name the first one"
[ "$(followers)" = "$owner" ] || fail "after a second start the followers are $(followers | xargs)"

as_user orvanectl rule add beta 2 >"$out/rule.log" 2>&1 || fail "orvanectl rule add"
as_user xlogo -name beta >"$out/xlogo.log" 2>&1 &
children+=($!)
DISPLAY=$display xdotool search --sync --classname '^beta$' windowactivate --sync >/dev/null 2>&1
for _ in $(seq 100); do
  grep -qx 'beta: profile 2' "$out/session.log" && break
  sleep 0.1
done
grep -qx 'beta: profile 2' "$out/session.log" || fail "the rule did not switch the mouse"

# the session ends with its display ($xvfb is the subshell that started it)
pkill -TERM -P "$xvfb"
for _ in $(seq 100); do
  [ -z "$(followers)" ] && break
  sleep 0.1
done
[ -z "$(followers)" ] || fail "the follower outlived its display"
echo "passed"
