#!/usr/bin/env bash
# The package's maintainer scripts, run by dpkg in a scratch root: installing it
# over a version that kept its program folder in /opt/orvane2 leaves nothing
# there, installing records a language and enables the follower for every
# user, and removing it leaves nothing of it; nor does purging leave anything
# of the mouse's lock in /run/lock.
#
#   PackageLifecycle.sh PACKAGE_FOLDER       (run as root)
set -euo pipefail
deb=$(ls "$1"/orvane2_*.deb)
out=$(mktemp -d /tmp/orvane-lifecycle.XXXXXX)
trap 'rm -rf "$out"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$out/run"
touch "$root/var/lib/dpkg/status"
chmod 700 "$out/run"
# The scripts honour DPKG_ROOT, so they run here without a chroot; their own
# runtime folder keeps a manager of another test out of their reach.
in_root() {
  XDG_RUNTIME_DIR="$out/run" dpkg --root="$root" --force-script-chrootless --force-depends "$@" \
    >"$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; fail "dpkg $*"; }
}

# a package of the earlier layout, its program folder in /opt/orvane2
old=$out/old
mkdir -p "$old/DEBIAN" "$old/opt/orvane2/Database/VID1209_PID0001" "$old/usr/bin"
printf '[SystemInfo.Desc]\nLanguage=English\n' >"$old/opt/orvane2/Setup.ini"
echo '<Profiles/>' >"$old/opt/orvane2/Database/VID1209_PID0001/__working.xml"
ln -s /opt/orvane2/Orvane2 "$old/usr/bin/orvane2"
cat >"$old/DEBIAN/control" <<EOF
Package: orvane2
Version: 2.0.0
Architecture: $(dpkg --print-architecture)
Maintainer: Orvane <support@orvane.example.org>
Description: Settings of Orvane programmable gaming mice
EOF
dpkg-deb --root-owner-group -b "$old" "$out/old.deb" >/dev/null
in_root -i "$out/old.deb"
# what the programs wrote into that folder when root ran them
echo '<Profiles/>' >"$root/opt/orvane2/Database/VID1209_PID0001/Saved.xml"
: >"$root/opt/orvane2/debug.xml"

# the language comes from the locale of the system installed into
mkdir -p "$root/etc/default"
echo 'LANG=de_DE.UTF-8' >"$root/etc/default/locale"
# the lock file open to every account that earlier versions made
mkdir -p "$root/run/lock"
: >"$root/run/lock/orvane2-mouse-1209-0001.lock"
in_root -i "$deb"
[ -z "$(ls -A "$root/run/lock")" ] || fail "installing left $(ls "$root/run/lock")"
rm -r "$root/run"
[ ! -e "$root/opt/orvane2" ] || fail "the upgrade left $(find "$root/opt/orvane2" | head -5)"
[ "$(readlink -f "$root/usr/bin/orvane2")" = "$root/usr/lib/orvane2/Orvane2" ] || fail "the orvane2 launcher"
grep -q '^Language=German' "$root/usr/lib/orvane2/Setup.ini" || fail "installing did not record the locale's language"

# the follower's user unit, enabled for every user at the first install, kept
# disabled by an upgrade after the administrator disabled it, and disabled and
# forgotten by the removal, so that installing again enables it again
unit=orvane2-follow.service
enabled() { systemctl --root="$root" --global is-enabled "$unit" 2>&1 || true; }
links() { find "$root/etc/systemd" "$root/var/lib/systemd" -name "$unit*" 2>/dev/null; }
[ "$(enabled)" = enabled ] || fail "installing did not enable $unit for every user: $(enabled)"
systemctl --root="$root" --global disable "$unit" >/dev/null 2>&1
in_root -i "$deb"
[ "$(enabled)" = disabled ] || fail "the upgrade undid the administrator's disable: $(enabled)"
in_root -r orvane2
[ -z "$(links)" ] || fail "the removal left $(links)"
in_root -i "$deb"
[ "$(enabled)" = enabled ] || fail "installing after a removal did not enable $unit: $(enabled)"
rm -r "$root/etc"

in_root -r orvane2
# /opt itself belongs to the base system, which this root lacks
left=$(cd "$root" && find . -mindepth 1 -not -path './var*' -not -path ./opt)
[ -z "$left" ] || fail "the removal left $left"
# purging takes the marker a holder of the mouse that died left behind
mkdir -p "$root/run/lock"
echo 'orvanectl write-all' >"$root/run/lock/orvane2-node-5-105.4242"
in_root -P orvane2
[ -z "$(ls -A "$root/run/lock")" ] || fail "purging left $(ls "$root/run/lock")"
echo "passed"
