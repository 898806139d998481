# Sourced by the end-to-end scripts that run the follower on a private X server
# (xvfb-run) with openbox: a copy of the program folder in OUT, a runtime
# folder of its own and no session bus (a follower of the desktop's, the
# installed package's, may own the follower's name on the caller's), the
# follower's checks (follow-checks.sh), and the programs started ended on exit.
#
#   start_x11_session PROGRAM_FOLDER OUT
#       sets out and program; starts openbox and waits until the focus is published
#   start_private_session PROGRAM_FOLDER OUT
#       the same without openbox, for a desktop the caller starts

start_x11_session() {
  start_private_session "$@"
  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  children+=($!)
  for _ in $(seq 100); do "$program/orvanectl" focused >/dev/null 2>&1 && break; sleep 0.1; done
}

start_private_session() {
  out=$2
  rm -rf "$out"
  mkdir -p "$out"
  cp -r "$1" "$out/Orvane2"
  program=$out/Orvane2
  rm -f "$program/debug.xml"
  export XDG_RUNTIME_DIR=$out/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  unset WAYLAND_DISPLAY
  trap end_children EXIT
  start_strict_mouse
}

run_as() { "$@"; }
activate() { xdotool search --sync --classname "^$1\$" windowactivate --sync >/dev/null 2>&1; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/background.sh"
source "$(dirname "${BASH_SOURCE[0]}")/follow-checks.sh"
