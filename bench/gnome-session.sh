#!/usr/bin/env bash
# Runs a command in a headless GNOME Shell with the extension orvane2@orvane.org
# of PROGRAM_FOLDER enabled and the follower benchmark's two windows open (GTK
# windows with the application ids its rules name), on a session bus of its
# own: where tools/bench runs follow_gnome_bench.
#   gnome-session.sh PROGRAM_FOLDER COMMAND [ARG...]
set -euo pipefail
support=$(dirname "$0")/../tests/support
source "$support/background.sh"
source "$support/gnome-desktop.sh"
add_extension "$1/gnome-shell/orvane2@orvane.org"
shift
start_gnome_shell orvane2@orvane.org
for id in org.orvane.BenchTwo org.orvane.BenchThree; do
  open_window "$id" gjs "$support/gnome-shell/GtkApplicationWindow.js" "$id"
done
"$@"
