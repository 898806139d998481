# Sourced by the end-to-end scripts that run gamescope's stand-in
# (gamescope_standin) on an X server of their own, which they may end to see
# the display close. The caller sets $out and $standin and sources background.sh.
#
#   start_gamescope_display     a private Xvfb: $gamescope_display, $gamescope_server
#   start_standin NAME ARGS...  the stand-in on it (its log $out/NAME.log), told through fd 6
#   gamescope_do COMMAND        tells the stand-in one command and waits until it is done
#   end_standin                 ends the stand-in and what it started

start_gamescope_display() {
  local number=$out/gamescope-display.$RANDOM
  # -displayfd: the server takes a free display number and tells it when it is ready
  Xvfb -displayfd 4 -screen 0 640x480x24 -nolisten tcp -noreset 4>"$number" >>"$out/xvfb.log" 2>&1 &
  gamescope_server=$!
  children+=($gamescope_server)
  for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
  [ -s "$number" ] || fail "Xvfb did not start"
  gamescope_display=:$(head -n1 "$number")
}

start_standin() {
  standin_name=$1
  shift
  mkfifo "$out/$standin_name.in"
  DISPLAY=$gamescope_display "$standin" "$@" <"$out/$standin_name.in" >"$out/$standin_name.log" 2>&1 3>&- &
  standin_pid=$!
  children+=($standin_pid)
  exec 6>"$out/$standin_name.in"
  standin_count=0
}

gamescope_do() {
  echo "$*" >&6
  standin_count=$((standin_count + 1))
  for _ in $(seq 100); do
    grep -qx "done $standin_count" "$out/$standin_name.log" && return 0
    sleep 0.05
  done
  fail "the stand-in did not do '$*'"
}

end_standin() {
  exec 6>&-
  kill -TERM "$standin_pid" 2>/dev/null || true
  wait "$standin_pid" 2>/dev/null || true
}
