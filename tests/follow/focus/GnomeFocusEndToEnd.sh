#!/usr/bin/env bash
# Following the focus under GNOME Shell (headless): without the extension
# orvane2@orvane.org enabled, orvanectl focused and follow end with status 4
# and say how to enable it.
#
#   GnomeFocusEndToEnd.sh PROGRAM_FOLDER
set -euo pipefail
program=$1
out=$(mktemp -d /tmp/orvane-gnome.XXXXXX)
source "$(dirname "$0")/../../support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$out"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}
source "$(dirname "$0")/../../support/gnome-desktop.sh"

# installed as the package does, not enabled
add_extension "$program/gnome-shell/orvane2@orvane.org"
start_gnome_shell
# both end with the status that tells the follower's unit not to start it again
expected="orvanectl: the GNOME Shell extension orvane2@orvane.org is not enabled: gnome-extensions enable orvane2@orvane.org, then log in again"
for command in focused follow; do
  status=0
  timeout 10 "$program/orvanectl" $command >"$out/$command.out" 2>"$out/$command.err" || status=$?
  [ "$status" = 4 ] || fail "orvanectl $command without the extension ended with status $status"
  [ "$(cat "$out/$command.err")" = "$expected" ] || fail "orvanectl $command said: $(cat "$out/$command.err")"
done
echo passed
