#!/usr/bin/env bash
# The real manager on a virtual X display, against the vmouse program, with a
# damaged working file: the manager says so once, sets the file aside beside
# itself, and reads the mouse; every page of the mouse stays as it was, and the
# working file becomes the mouse's configuration. The box's screenshot stays in OUT.
#
#   DamagedWorkingFileEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
prepare_manager_folder "$1" "$2"

visible_windows() { xdotool search --onlyvisible --pid "$manager_pid" 2>/dev/null || true; }
mouse_pages() { for k in $(seq 0 10); do page "$k"; done; }

# the mouse holds its own configuration: profile 2 at another X resolution
mouse_profile="$(dirname "$working")/mouse.xml"
sed 's/\(ProfileIndex="0x1" .*X_Rate="\)0x10"/\10x11"/' "$working" >"$mouse_profile"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$mouse_profile" || fail "the mouse's configuration was not made"
start_vmouse "$mouse_profile"
before=$(mouse_pages)

head -c 700 "$mouse_profile" >"$working"
cp "$working" "$out/damaged.xml"

start_manager_until_box
[ -n "$box" ] || fail "the damaged working file was not told"
sleep 1
import -window root "$out/damaged-box.png"
cmp -s "$out/damaged.xml" "$(dirname "$working")/__working.xml.damaged" ||
  fail "the damaged working file was not kept as __working.xml.damaged"

# OK (112, 100 in the box)
xdotool mousemove --window "$box" 122 110 click 1
main_window_shows || fail "the main window did not open"
sleep 1
[ "$(visible_windows | wc -l)" = 1 ] || fail "a second box followed"
[ "$(mouse_pages)" = "$before" ] || fail "the mouse's configuration changed"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$working" || fail "the working file is not the mouse's configuration"
TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" status >"$out/status.txt" ||
  fail "orvanectl status finds the mouse and the working file differing: $(cat "$out/status.txt")"
echo "passed; screenshot in $out"
