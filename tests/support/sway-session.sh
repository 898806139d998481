#!/usr/bin/env bash
# Runs an end-to-end script of the manager (one that sources manager-session.sh)
# under sway on its headless backend, the manager on Qt's Wayland platform, a
# pointer device from the virtual-pointer helper and keys from wtype.
#
#   sway-session.sh VIRTUAL_POINTER SCRIPT PROGRAM_FOLDER OUT
#
# sway refuses to run as root: started as root, everything runs as nobody. That
# user may not reach the checkout or the build, so the script, the session
# helpers, the program folder and the pointer helper are copied into a scratch
# folder of its own; what SCRIPT leaves in its OUT (screenshots) comes back to OUT.
set -euo pipefail
pointer_helper=$1
script=$2
program_source=$3
out=$4
tests=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

scratch=$(mktemp -d /tmp/orvane-sway-session.XXXXXX)
chmod 755 "$scratch"
script_in_tests=$(realpath --relative-to="$tests" "$script")
(cd "$tests" && cp --parents support/manager-session.sh "$script_in_tests" "$scratch/")
cp -r "$program_source" "$scratch/Orvane2"
cp "$pointer_helper" "$scratch/virtual-pointer"
cat >"$scratch/sway.config" <<'EOF'
output HEADLESS-1 mode 1280x1024
xwayland disable
EOF
mkdir -m 700 "$scratch/run"
user=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$scratch"
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run=$scratch/run
# a plain command, so that a background one's $! is the program's own process
as_user=(env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_RUNTIME_DIR="$run" "${user[@]}")

helper_pids=()
finish() {
  # the keyboard holder sleeps through the compositor's end: it is ended too
  if [ ${#helper_pids[@]} -gt 0 ]; then kill "${helper_pids[@]}" 2>/dev/null || true; fi
  rm -rf "$out"
  if [ -d "$scratch/out" ]; then
    cp -r "$scratch/out" "$out"
    echo "the run's screenshots are in $out"
  fi
  rm -rf "$scratch"
}
trap finish EXIT
"${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman sway -c "$scratch/sway.config" >"$scratch/sway.log" 2>&1 &
helper_pids+=($!)
swaysock=
for _ in $(seq 100); do
  swaysock=$(ls "$run"/sway-ipc.*.sock 2>/dev/null | head -1 || true)
  [ -n "$swaysock" ] && [ -S "$run/wayland-1" ] && break
  sleep 0.1
done
[ -n "$swaysock" ] || { cat "$scratch/sway.log"; fail "sway did not start"; }

# the session helpers move XDG_RUNTIME_DIR for the manager's own sockets: the
# display is named by its full path
desktop=(env WAYLAND_DISPLAY="$run/wayland-1" SWAYSOCK="$swaysock" QT_QPA_PLATFORM=wayland)
"${as_user[@]}" "${desktop[@]}" "$scratch/virtual-pointer" >"$run/pointer.out" 2>&1 &
helper_pids+=($!)
for _ in $(seq 50); do
  grep -q ready "$run/pointer.out" 2>/dev/null && break
  sleep 0.1
done
grep -q ready "$run/pointer.out" || fail "no pointer device on the sway desktop"
# a keyboard for the whole session, as a desk has: each wtype run adds a keyboard
# of its own, and a seat that gained its first keyboard with that run would have
# its clients asking for the keyboard while the first key is already sent
"${as_user[@]}" "${desktop[@]}" wtype -s 600000 >/dev/null 2>&1 &
helper_pids+=($!)

"${as_user[@]}" "${desktop[@]}" "$scratch/$script_in_tests" "$scratch/Orvane2" "$scratch/out"
