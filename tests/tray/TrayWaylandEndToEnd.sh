#!/usr/bin/env bash
# orvane2-tray on a Wayland desktop (sway, headless) whose tray watcher comes
# after it, as a panel started later by the session does: Wayland has no X11
# tray to fall back on, so the tray waits for the watcher and registers its
# item with it then.
#
#   TrayWaylandEndToEnd.sh PROGRAM_FOLDER TRAY_WATCHER
set -euo pipefail
out=$(mktemp -d /tmp/orvane-tray-wayland.XXXXXX)
source "$(dirname "$0")/../support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
source "$(dirname "$0")/../support/sway-desktop.sh"

start_sway_session
# the checkout may be private: nobody runs copies
desktop_copy "$1" Orvane2
desktop_copy "$2" tray-watcher
program=$out/Orvane2
on_desktop "$program/vmouse" --socket "$out/run/vmouse.sock" --state "$out/run/vmouse.state" >"$out/vmouse.log" 2>&1 &
children+=($!)
for _ in $(seq 50); do [ -S "$out/run/vmouse.sock" ] && break; sleep 0.1; done

on_desktop dbus-daemon --session --nofork --print-address=3 3>"$out/bus-address" >"$out/dbus.log" 2>&1 &
children+=($!)
for _ in $(seq 50); do [ -s "$out/bus-address" ] && break; sleep 0.1; done
bus=$(head -n1 "$out/bus-address")
[ -n "$bus" ] || fail "dbus-daemon did not start"
session() { on_desktop env DBUS_SESSION_BUS_ADDRESS="$bus" "$@"; }

session env QT_QPA_PLATFORM=wayland TAMSEL_DEVICE="virtual:$out/run/vmouse.sock" "$program/orvane2-tray" \
  >"$out/tray.log" 2>&1 &
children+=($!)
sleep 1
session "$out/tray-watcher" >"$out/watcher.log" 2>&1 &
children+=($!)
for _ in $(seq 100); do grep -q '^registered ' "$out/watcher.log" && break; sleep 0.05; done
grep -q '^registered ' "$out/watcher.log" || fail "the tray did not register its item with a watcher that came later"
echo passed
