#!/usr/bin/env bash
# Runs an end-to-end script of the manager (one that sources manager-session.sh)
# under sway on its headless backend, the manager on Qt's Wayland platform, a
# pointer device from the virtual-pointer helper and keys from wtype.
#
#   sway-session.sh VIRTUAL_POINTER SCRIPT PROGRAM_FOLDER OUT [FILE...]
#
# The desktop's user (nobody, when started as root) may not reach the checkout
# or the build, so the script, the session helpers, the program folder, the
# pointer helper and the FILEs the script reads (given to it after OUT) are
# copied into a scratch folder; what SCRIPT leaves in its OUT (screenshots)
# comes back to OUT.
set -euo pipefail
pointer_helper=$1
script=$2
program_source=$3
result=$4
files=("${@:5}")
tests=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d /tmp/orvane-sway-session.XXXXXX)

source "$tests/support/background.sh"
source "$tests/support/sway-desktop.sh"
finish() {
  # the keyboard holder sleeps through the compositor's end: it is ended too
  end_children
  rm -rf "$result"
  if [ -d "$out/home/out" ]; then
    cp -r "$out/home/out" "$result"
    echo "the run's screenshots are in $result"
  fi
  rm -rf "$out"
}
trap finish EXIT

start_sway_session 'output HEADLESS-1 mode 1280x1024' 'xwayland disable'
script_in_tests=$(realpath --relative-to="$tests" "$script")
mkdir "$out/tests"
(cd "$tests" && cp --parents support/manager-session.sh "$script_in_tests" "$out/tests/")
desktop_own "$out/tests"
desktop_copy "$program_source" Orvane2
desktop_copy "$pointer_helper" virtual-pointer
mkdir "$out/files"
copied_files=()
for file in "${files[@]}"; do
  cp "$file" "$out/files/"
  copied_files+=("$out/files/$(basename "$file")")
done
desktop_own "$out/files"
# the session helpers move XDG_RUNTIME_DIR for the manager's own sockets: the
# display is named by its full path
export WAYLAND_DISPLAY=$out/run/$WAYLAND_DISPLAY

on_desktop env QT_QPA_PLATFORM=wayland "$out/virtual-pointer" >"$out/pointer.out" 2>&1 &
children+=($!)
for _ in $(seq 50); do
  grep -q ready "$out/pointer.out" 2>/dev/null && break
  sleep 0.1
done
grep -q ready "$out/pointer.out" || fail "no pointer device on the sway desktop"
# a keyboard for the whole session, as a desk has: each wtype run adds a keyboard
# of its own, and a seat that gained its first keyboard with that run would have
# its clients asking for the keyboard while the first key is already sent
on_desktop wtype -s 600000 >/dev/null 2>&1 &
children+=($!)

# the script's OUT lies in the desktop user's home, where it may make it
on_desktop env QT_QPA_PLATFORM=wayland "$out/tests/$script_in_tests" "$out/Orvane2" "$out/home/out" \
  "${copied_files[@]}"
