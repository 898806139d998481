# Sourced by the tests of the package's follower in a new session of an
# ordinary user (nobody, with a fresh home folder): the package unpacked into
# a scratch root, a virtual mouse and the session's bus at its usual place in
# the runtime folder, all run as that user.
#
#   start_session_parts DEB  unpacks DEB into $out/root and starts the mouse and
#                            the bus; sets $root and $program
#   as_user CMD [ARG...]     runs CMD as the user in the session's environment
#                            (DISPLAY or WAYLAND_DISPLAY as the caller sets them)
#   followers                the running followers of the scratch root
#   await_one_follower       waits until one follower has the bus name, then
#                            checks that it is the only one and that a second
#                            one ends at once with status 5; sets $owner
#   await_line LOG LINE      waits until LOG holds LINE whole
#   await_no_follower        waits until no follower runs
#
# The caller sets $out, sources background.sh (its children are ended by the
# caller's trap) and defines nothing else.

# the session's display is the one the test starts, never the caller's
unset WAYLAND_DISPLAY SWAYSOCK

start_session_parts() {
  root=$out/root
  dpkg-deb -x "$1" "$root"
  program=$root/usr/lib/orvane2
  home=$out/home
  chmod 755 "$out"
  mkdir -p "$home" "$out/run"
  chown 65534:65534 "$home" "$out/run" "$out"
  chmod 700 "$out/run"
  socket=$out/run/vmouse.sock
  as_user "$program/vmouse" --socket "$socket" --state "$out/run/vmouse.state" \
    --from-profile "$program/Database/VID1209_PID0001/__default.xml" >"$out/vmouse.log" 2>&1 &
  children+=($!)
  as_user dbus-daemon --session --nofork --address="unix:path=$out/run/bus" >"$out/bus.log" 2>&1 &
  children+=($!)
  for _ in $(seq 100); do
    [ -S "$socket" ] && [ -S "$out/run/bus" ] && return 0
    sleep 0.1
  done
  fail "the virtual mouse or the session's bus did not start"
}

# the package's autostart entries as the system's, and its launchers first on the PATH
as_user() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$out/run" \
    XDG_CONFIG_DIRS="$root/etc/xdg" DBUS_SESSION_BUS_ADDRESS="unix:path=$out/run/bus" \
    TAMSEL_DEVICE="virtual:$socket" ${display:+DISPLAY=$display} \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} \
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

# empty while nobody has the name
bus_owner() {
  as_user dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.orvane.Orvane2.Follower 2>/dev/null |
    awk '{print $2}' || true
}

await_one_follower() {
  for _ in $(seq 200); do
    [ -n "$(bus_owner)" ] && break
    sleep 0.1
  done
  owner=$(bus_owner)
  [ -n "$owner" ] || fail "no follower took its name on the session bus"
  [ "$(followers)" = "$owner" ] || fail "the session's followers are $(followers | xargs), the bus name's owner $owner"

  local status=0
  as_user orvanectl follow >"$out/second.log" 2>&1 || status=$?
  [ "$status" = 5 ] || fail "a second follower ended with status $status"
  grep -q "a follower runs in this session already: process $owner has org.orvane.Orvane2.Follower" "$out/second.log" ||
    fail "the second follower did not name the first one"
  [ "$(followers)" = "$owner" ] || fail "after a second start the followers are $(followers | xargs)"
}

await_line() {
  for _ in $(seq 100); do
    grep -qx "$2" "$1" && return 0
    sleep 0.1
  done
  fail "$1 has no line '$2'"
}

await_no_follower() {
  for _ in $(seq 100); do
    [ -z "$(followers)" ] && return 0
    sleep 0.1
  done
  fail "the follower outlived its display"
}
