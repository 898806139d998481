#!/usr/bin/env bash
# The desktop finds the manager's menu entry, and so its name and icon, from
# its window: on Wayland by the app_id, the entry's file name; on X11 by
# WM_CLASS, whose class is the entry's StartupWMClass. The manager is started
# through a link named orvane2, as the package's launcher is, whose name an
# unset application name would have made the class.
#
#   DesktopEntryEndToEnd.sh PROGRAM_FOLDER OUT DESKTOP_ENTRY   (under xvfb-run or sway-session.sh)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
entry=$3
prepare_manager_folder "$1" "$2"
start_vmouse "$working"
id=$(basename "$entry" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "$entry names no StartupWMClass"

mkdir "$out/bin"
ln -s ../Orvane2/Orvane2 "$out/bin/orvane2"
open_manager "$out/bin/orvane2"

if [ -n "${SWAYSOCK:-}" ]; then
  app_id=$(swaymsg -t get_tree | python3 -c '
import json, sys
def visit(node):
    if node.get("name") == "Orvane II" and node.get("pid"):
        print(node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        visit(child)
visit(json.load(sys.stdin))')
  [ "$app_id" = "$id" ] || fail "the main window's app_id is '$app_id', its menu entry $id.desktop"
  echo "app_id: $app_id"
else
  shown=$(xprop -id "$window" WM_CLASS)
  [ "$shown" = "WM_CLASS(STRING) = \"orvane2\", \"$wm_class\"" ] ||
    fail "the main window's $shown, its menu entry's StartupWMClass $wm_class"
  echo "$shown"
fi
screenshot "$out/desktop-entry.png"
echo "passed"
