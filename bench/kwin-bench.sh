#!/usr/bin/env bash
# Runs the follower's KWin benchmark on a headless KWin with the two windows it
# switches between, each a Wayland client of ours; tools/bench runs this in a
# dbus-run-session of its own.
#
#   kwin-bench.sh FOCUS_CLIENT BENCHMARK [BENCHMARK OPTIONS...]
set -euo pipefail
out=$(mktemp -d /tmp/orvane-kwin-bench.XXXXXX)
here=$(dirname "$0")
source "$here/../tests/support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
fail() {
  echo "kwin-bench: $*" >&2
  cat "$out/kwin.log" >&2
  exit 1
}
source "$here/../tests/support/kwin-desktop.sh"
client=$1
bench=$2
shift 2
start_kwin_session
for application in orvane-bench-two orvane-bench-three; do
  open_kwin_window "$application" env QT_QPA_PLATFORM=wayland "$client" "$application"
done
"$bench" "$@"
