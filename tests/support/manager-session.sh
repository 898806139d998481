# Sourced by the end-to-end scripts that drive the real manager on an X display:
# the vmouse program holding the working file's configuration, the manager on it,
# and what a user does to them.
#
#   start_manager_session PROGRAM_FOLDER OUT
#       runs a copy of PROGRAM_FOLDER in OUT; the copy holds the working file
#   start_manager_session --installed PROGRAM_FOLDER OUT DATA_FOLDER
#       runs an installed program folder in place; its user's working file is in
#       DATA_FOLDER
#
# It sets program, working, socket and window, and ends both programs on exit.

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
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.5
}

start_manager_session() {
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

  "$program/vmouse" --socket "$socket" --state "$out/vmouse.state" --from-profile "$working" &
  vmouse_pid=$!
  manager_pid=
  trap end_manager_session EXIT
  for _ in $(seq 50); do
    [ -S "$socket" ] && break
    sleep 0.1
  done
  [ -S "$socket" ] || fail "vmouse did not start"

  TAMSEL_DEVICE="virtual:$socket" "$program/Orvane2" &
  manager_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Orvane II$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the main window did not appear"
  sleep 1
}

end_manager_session() {
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  send quit >/dev/null 2>&1 || kill "$vmouse_pid" 2>/dev/null || true
}
