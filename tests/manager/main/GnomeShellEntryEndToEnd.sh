#!/usr/bin/env bash
# GNOME Shell (headless) takes the manager's window for its menu entry, so its
# top bar and dash show the entry's name and icon: the window natively on
# Wayland, and through Xwayland on X11. The entry lies in the user's data
# folder, and the launcher it names (orvane2, a link to the manager) on the PATH.
#
#   GnomeShellEntryEndToEnd.sh PROGRAM_FOLDER DESKTOP_ENTRY
set -euo pipefail
program=$1
entry=$2
source "$(dirname "$0")/../../support/background.sh"
source "$(dirname "$0")/../../support/gnome-desktop.sh"

id=$(basename "$entry")
mkdir -p "$XDG_DATA_HOME/applications" "$out/bin"
cp "$entry" "$XDG_DATA_HOME/applications/"
ln -s "$(realpath "$program")/Orvane2" "$out/bin/orvane2"
export PATH=$out/bin:$PATH
start_gnome_shell

# platform, then the name the window goes by there (WM_CLASS instance or class)
for platform in wayland:org.orvane.Orvane2 xcb:Orvane2; do
  # the manager's message that no mouse is attached is its window here
  env QT_QPA_PLATFORM="${platform%%:*}" TAMSEL_DEVICE="virtual:$out/no-mouse" orvane2 \
    >"$out/manager-${platform%%:*}.log" 2>&1 &
  manager=$!
  children+=($manager)
  shown=
  for _ in $(seq 100); do
    shown=$(test_shell Application "${platform#*:}")
    [ "$shown" != "('',)" ] && break
    sleep 0.1
  done
  [ "$shown" = "('$id',)" ] || fail "GNOME Shell takes the manager's window on ${platform%%:*} for $shown, not $id"
  echo "${platform%%:*}: $shown"
  kill "$manager"
  wait "$manager" || true
done
echo passed
