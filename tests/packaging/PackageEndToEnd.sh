#!/usr/bin/env bash
# The Debian package as an ordinary user meets it: the package is unpacked into
# a scratch root, and a user without any rights on it (nobody, with a fresh home
# folder) drives orvanectl and the manager against the vmouse program of the
# package. The user's data must land in the home folder and the installed folder
# must stay as it was. Everything the user runs lies in the scratch folder, so
# the checkout and the build may be private to root.
#
#   PackageEndToEnd.sh PACKAGE_FOLDER TESTS_FOLDER     (run as root, under no X server)
set -euo pipefail
packages=$1
tests=$2
out=$(mktemp -d /tmp/orvane-package.XXXXXX)
chmod 755 "$out"
# the user's programs start here rather than in a build folder they may not enter
cd "$out"
user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

deb=$(ls "$packages"/orvane2_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libhidapi-hidraw0* ]] ||
  fail "dependencies not worked out from the binaries: $depends"
dpkg-deb -e "$deb" "$out/control"
grep -q 'Wendrel" Install' "$out/control/postinst" || fail "postinst does not record the language"
grep -q 'Wendrel" Uninstall' "$out/control/prerm" || fail "prerm does not clean up on removal"
dpkg-deb -x "$deb" "$out/root"
# the mouse's node is its lock: no lock file open to every account is made
[ ! -e "$out/root/usr/lib/tmpfiles.d/orvane2.conf" ] || fail "the package makes lock files in /run/lock"
grep -q 'tmpfiles' "$out/control/postinst" && fail "postinst makes lock files"
grep -q 'rm -f "$DPKG_ROOT"/run/lock/orvane2-mouse-\*.lock' "$out/control/postinst" ||
  fail "postinst leaves the lock files of earlier versions"
grep -q 'orvane2-node-\*' "$out/control/postrm" || fail "postrm purge leaves the holders' markers"
program=$out/root/usr/lib/orvane2
for f in usr/bin/orvane2 usr/bin/orvanectl usr/bin/orvane2-tray usr/share/applications/org.orvane.Orvane2.desktop \
  etc/xdg/autostart/org.orvane.Orvane2.Tray.desktop \
  usr/share/metainfo/org.orvane.Orvane2.metainfo.xml usr/share/icons/hicolor/128x128/apps/org.orvane.Orvane2.png \
  usr/lib/udev/rules.d/70-orvane2.rules usr/share/man/man1/orvane2.1.gz usr/share/man/man1/orvanectl.1.gz \
  usr/share/man/man1/orvane2-tray.1.gz \
  usr/share/doc/orvane2/copyright usr/share/doc/orvane2/changelog.Debian.gz; do
  [ -e "$out/root/$f" ] || [ -L "$out/root/$f" ] || fail "the package lacks /$f"
done
# the menu entry and the tray's entry as desktops and software centres read them,
# and the icon they name at every size desktops ask for, and scalable
for entry in usr/share/applications/org.orvane.Orvane2.desktop etc/xdg/autostart/org.orvane.Orvane2.Tray.desktop; do
  desktop-file-validate "$out/root/$entry" || fail "/$entry is not a valid desktop entry"
  grep -qx 'Icon=org.orvane.Orvane2' "$out/root/$entry" || fail "/$entry names another icon"
done
grep -qx 'StartupWMClass=Orvane2' "$out/root/usr/share/applications/org.orvane.Orvane2.desktop" ||
  fail "the menu entry names no StartupWMClass"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/org.orvane.Orvane2.metainfo.xml" ||
  fail "the metainfo is not valid"
icons=$out/root/usr/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
  icon=$icons/${size}x$size/apps/org.orvane.Orvane2.png
  [ -f "$icon" ] || fail "the package lacks the icon at $size pixels"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "the icon at $size pixels is $(identify -format '%wx%h' "$icon")"
done
[ "$(identify -format '%wx%h' "$icons/scalable/apps/org.orvane.Orvane2.svg")" = 128x128 ] ||
  fail "the scalable icon is no picture"
[ "$(readlink -f "$out/root/usr/bin/orvanectl")" = "$program/orvanectl" ] || fail "orvanectl launcher"
[ "$(readlink -f "$out/root/usr/bin/orvane2-tray")" = "$program/orvane2-tray" ] || fail "orvane2-tray launcher"
grep -qx '/etc/xdg/autostart/org.orvane.Orvane2.Tray.desktop' "$out/control/conffiles" ||
  fail "the tray's autostart entry is no conffile"
# GNOME Shell finds the extension in its system folder, the program folder's copy
extension=usr/share/gnome-shell/extensions/orvane2@orvane.org
[ "$(readlink -f "$out/root/$extension")" = "$program/gnome-shell/orvane2@orvane.org" ] || fail "the GNOME Shell extension's link"
grep -q '"uuid": "orvane2@orvane.org"' "$out/root/$extension/metadata.json" || fail "the GNOME Shell extension's metadata"
grep -q '^function init(' "$out/root/$extension/extension.js" || fail "not the extension's form for GNOME Shell 43"
# the debug information is in a package of its own, found by build id
debug_package=$(ls "$packages"/orvane2-dbgsym_*.ddeb)
build_id=$(readelf -n "$program/Orvane2" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
debug_file=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
grep -q " ./$debug_file$" <<<"$(dpkg-deb -c "$debug_package")" ||
  fail "the debug package lacks the manager's debug information"
grep -q "^[0-9a-f]*  $debug_file$" <<<"$(dpkg-deb -I "$debug_package" md5sums)" || fail "the debug package's md5sums"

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

# the window, on a display of the user's own, driven by copies of the scripts
# that the user may read
mkdir -p "$out/window" "$out/scripts/manager/main"
cp -r "$tests/support" "$out/scripts"
cp "$tests/manager/main/ManagerEndToEnd.sh" "$out/scripts/manager/main"
chmod -R a+rX "$out/scripts"
chown 65534:65534 "$out/window"
XAUTHORITY= DISPLAY= as_user xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  "$out/scripts/manager/main/ManagerEndToEnd.sh" --installed "$program" "$out/window/run" "$data" ||
  fail "the manager's window under the user"

[ "$(installed_state)" = "$before" ] || fail "the installed folder changed"
send quit >/dev/null
wait "$vmouse_pid" || true
trap - EXIT
rm -rf "$out"
echo "passed"
