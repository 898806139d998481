#!/usr/bin/env bash
# The Debian package as an ordinary user meets it: CPack builds the package from
# this build's install rules, it is unpacked into a scratch root, and a user
# without any rights on it (nobody, with a fresh home folder) drives orvanectl
# and the manager against the vmouse program of the package. The user's data
# must land in the home folder and the installed folder must stay as it was.
#
#   PackageEndToEnd.sh BUILD_FOLDER        (run as root, under no X server)
set -euo pipefail
build=$1
out=$(mktemp -d /tmp/orvane-package.XXXXXX)
chmod 755 "$out"
user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/package" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$out"/package/orvane2_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libhidapi-hidraw0* ]] ||
  fail "dependencies not worked out from the binaries: $depends"
dpkg-deb -e "$deb" "$out/control"
grep -q 'Wendrel Install' "$out/control/postinst" || fail "postinst does not record the language"
grep -q 'Wendrel Uninstall' "$out/control/prerm" || fail "prerm does not clean up on removal"
dpkg-deb -x "$deb" "$out/root"
program=$out/root/opt/orvane2
for f in usr/bin/orvane2 usr/bin/orvanectl usr/share/applications/org.orvane.Orvane2.desktop \
  usr/share/metainfo/org.orvane.Orvane2.metainfo.xml usr/share/icons/hicolor/128x128/apps/org.orvane.Orvane2.png \
  usr/lib/udev/rules.d/70-orvane2.rules; do
  [ -e "$out/root/$f" ] || [ -L "$out/root/$f" ] || fail "the package lacks /$f"
done
[ "$(readlink "$out/root/usr/bin/orvanectl")" = /opt/orvane2/orvanectl ] || fail "orvanectl launcher"

installed_state() { (cd "$program" && find . -printf '%p %m %s %T@\n' | sort | sha256sum); }
before=$(installed_state)

home=$out/home
mkdir -p "$home" "$out/run"
chown 65534:65534 "$home" "$out/run"
chmod 700 "$out/run"
socket=$out/run/vmouse.sock
as_user() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$out/run" TAMSEL_DEVICE="virtual:$socket" \
    ${DISPLAY:+DISPLAY=$DISPLAY} ${XAUTHORITY:+XAUTHORITY=$XAUTHORITY} "${user[@]}" "$@"
}
send() { as_user "$program/vmouse" --socket "$socket" --send "$1"; }

model=Database/VID1209_PID0001
as_user "$program/vmouse" --socket "$socket" --state "$out/run/vmouse.state" \
  --from-profile "$program/$model/__default.xml" &
vmouse_pid=$!
# the mouse runs under the user in a subshell: it is told to quit rather than killed
trap 'send quit >/dev/null 2>&1 || true' EXIT
for _ in $(seq 50); do
  [ -S "$socket" ] && break
  sleep 0.1
done
[ -S "$socket" ] || fail "vmouse did not start"

data=$home/.local/share/orvane2
working=$data/$model/__working.xml
as_user "$program/orvanectl" status || fail "orvanectl status"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not private"
as_user "$program/orvanectl" --profile 1 dpi 1600 || fail "orvanectl dpi"
grep -q 'ProfileIndex="0x0" .*X_Rate="0x10"' "$working" || fail "the user's working file lacks the change"
as_user "$program/orvanectl" read || fail "orvanectl read"
as_user "$program/orvanectl" status || fail "the mouse and the working file differ after read"

# the window, on a display of the user's own
mkdir -p "$out/window"
chown 65534:65534 "$out/window"
XAUTHORITY= DISPLAY= as_user xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$(dirname "$0")/../manager/main/ManagerEndToEnd.sh" --installed "$program" "$out/window/run" "$data" ||
  fail "the manager's window under the user"

[ "$(installed_state)" = "$before" ] || fail "the installed folder changed"
send quit >/dev/null
wait "$vmouse_pid" || true
trap - EXIT
rm -rf "$out"
echo "passed"
