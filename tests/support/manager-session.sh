# Sourced by the end-to-end scripts that drive the real manager on a desktop: the
# vmouse program holding the working file's configuration, the manager on it, and
# what a user does to them. The desktop is sway when SWAYSOCK names one (the
# manager then runs on Wayland; see sway-session.sh), else the X display.
#
#   start_manager_session PROGRAM_FOLDER OUT
#       runs a copy of PROGRAM_FOLDER in OUT; the copy holds the working file
#   start_manager_session --installed PROGRAM_FOLDER OUT DATA_FOLDER
#       runs an installed program folder in place; its user's working file is in
#       DATA_FOLDER
#
# It sets program, working and socket, checks that the main window shows whole at
# the size of its skin, and ends both programs on exit.

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
send() { "$program/vmouse" --socket "$socket" --send "$1"; }
# A page of the mouse's memory in hexadecimal.
page() {
  local reply
  reply=$(send "page $1")
  echo "${reply#ok }"
}

if [ -n "${SWAYSOCK:-}" ]; then
  # Sets window_x, window_y, window_width and window_height to the main window's
  # content on the sway desktop, and window_floats; fails while there is none.
  locate_main_window() {
    local found
    found=$(swaymsg -t get_tree | python3 -c '
import json, sys
def visit(node):
    if node.get("name") == "Orvane II" and node.get("pid"):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], node["type"] == "floating_con")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        visit(child)
visit(json.load(sys.stdin))')
    [ -n "$found" ] || return 1
    read -r window_x window_y window_width window_height window_floats <<<"$found"
  }
  click() {
    swaymsg -q "seat - cursor set $((window_x + $1)) $((window_y + $2))"
    swaymsg -q "seat - cursor press button1"
    swaymsg -q "seat - cursor release button1"
    sleep 0.5
  }
  # each wtype run brings a virtual keyboard of its own: press and release in one run
  type_key() {
    wtype -P "$1" -s 100 -p "$1"
    sleep 0.1
  }
  screenshot() { grim "$1"; }
else
  # Sets window (its X id), window_x, window_y, window_width and window_height;
  # fails while there is none.
  locate_main_window() {
    window=$(xdotool search --name '^Orvane II$' 2>/dev/null | head -1) || return 1
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    window_x=$X
    window_y=$Y
    window_width=$WIDTH
    window_height=$HEIGHT
  }
  click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.5
  }
  type_key() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.1
  }
  screenshot() { import -window root "$1"; }
fi

# Sets out, program, working and socket as start_manager_session does (same
# arguments) and gives the programs a private runtime folder; starts nothing.
prepare_manager_folder() {
  local installed=0
  if [ "$1" = --installed ]; then
    installed=1
    shift
  fi
  local source_folder=$1
  out=$2
  rm -rf "$out"
  mkdir -p "$out"
  if [ "$installed" = 1 ]; then
    program=$source_folder
    working="$3/Database/VID1209_PID0001/__working.xml"
  else
    program="$out/Orvane2"
    cp -r "$source_folder" "$program"
    rm -f "$program/debug.xml"
    working="$program/Database/VID1209_PID0001/__working.xml"
  fi
  export XDG_RUNTIME_DIR="$out/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  socket="$out/vmouse.sock"
}

# Starts the vmouse program holding the profile file $1 (of the model's folder);
# it and the manager (manager_pid, once set) end on exit.
start_vmouse() {
  "$program/vmouse" --socket "$socket" --state "$out/vmouse.state" --from-profile "$1" &
  vmouse_pid=$!
  manager_pid=
  trap end_manager_session EXIT
  for _ in $(seq 50); do
    [ -S "$socket" ] && break
    sleep 0.1
  done
  [ -S "$socket" ] || fail "vmouse did not start"
}

# Starts the manager, through $1 (the program or a link to it) when given, on
# the vmouse program and waits for its main window.
open_manager() {
  TAMSEL_DEVICE="virtual:$socket" "${1:-$program/Orvane2}" &
  manager_pid=$!
  for _ in $(seq 100); do
    locate_main_window && break
    sleep 0.1
  done
  locate_main_window || fail "the main window did not appear"
}

start_manager_session() {
  prepare_manager_folder "$@"
  start_vmouse "$working"
  open_manager
  sleep 1
  # whole: at its skin's size once the desktop has settled it, and on sway floating
  locate_main_window
  local skin corner
  skin=$(identify -format '%wx%h' "$program/Resource/central/800_600.png")
  [ "${window_width}x$window_height" = "$skin" ] ||
    fail "the main window is ${window_width}x$window_height, its skin $skin"
  [ "${window_floats:-True}" = True ] || fail "sway tiles the main window"
  # the skin's corner holds the colour key: a hole, which shows the desktop
  screenshot "$out/opened.png"
  corner=$(convert "$out/opened.png" -format "%[pixel:p{$window_x,$window_y}]" info:)
  [ "$corner" != "srgb(128,128,128)" ] || fail "the colour key is painted instead of seen through"
}

# On the X display: starts the manager against the vmouse program and sets
# manager_pid and box, its first visible window (a box it shows before the main
# window); box stays empty when none shows within ten seconds.
start_manager_until_box() {
  TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" >"$out/manager.log" 2>&1 &
  manager_pid=$!
  box=
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --pid "$manager_pid" 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
}

# On the X display: waits up to ten seconds for the main window to show.
main_window_shows() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Orvane II$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

end_manager_session() {
  [ -z "$manager_pid" ] || kill "$manager_pid" 2>/dev/null || true
  send quit >/dev/null 2>&1 || kill "$vmouse_pid" 2>/dev/null || true
}
