# Sourced by the end-to-end scripts of orvanectl follow: a strict vmouse, the
# follower's lines, and what the mouse's log must show at the end. The caller
# sets $out and $program (a program folder the follower's user may write to),
# sources background.sh, and defines run_as (how the desktop's programs are
# run: directly on X11 and KWin, as the desktop's user under sway).

send() { run_as "$program/vmouse" --socket "$socket" --send "$1"; }

# The mouse with the working file's configuration, strict about pauses, on a
# socket in a folder of $program's owner (the lock file goes beside it).
start_strict_mouse() {
  socket=$program/vmouse.sock
  run_as "$program/vmouse" --socket "$socket" --state "$program/vmouse.state" \
    --from-profile "$program/Database/VID1209_PID0001/__working.xml" >"$out/vmouse.log" 2>&1 &
  children+=($!)
  for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
  [ "$(send 'strict on')" = ok ] || fail "vmouse did not start"
}

# Rules $1 and $2 take profile 2 and 3, $3 profile 3 too.
write_rules() {
  printf '; which profile for which window\n[Rules]\n%s=2\n%s=3\n%s=3\n' "$1" "$2" "$3" >"$program/Follow.ini"
}

start_follower() {
  send clear-log >/dev/null
  run_as env TAMSEL_DEVICE="virtual:$socket" "$program/orvanectl" follow >"$out/follow.log" 2>"$out/follow.err" &
  follower=$!
  children+=($follower)
}

# Waits until the follower has printed line $1 $2 times (default once), at most 5 seconds.
await_switch() {
  for _ in $(seq 100); do
    [ "$(grep -cx "$1" "$out/follow.log")" -ge "${2:-1}" ] && return 0
    sleep 0.05
  done
  fail "the follower did not print '$1' ${2:-1} time(s)"
}

# Waits until the follower has printed a line that begins with $1, at most 5 seconds.
await_line() {
  for _ in $(seq 100); do
    grep -q "^$1" "$out/follow.log" && return 0
    sleep 0.05
  done
  fail "the follower did not print '$1'"
}

# Another program holds the mouse's lock until release_mouse.
hold_mouse() {
  run_as flock "$socket.lock" sleep 60 &
  holder=$!
  children+=($holder)
  for _ in $(seq 100); do run_as flock -n "$socket.lock" true || return 0; sleep 0.05; done
  fail "the mouse's lock was not taken"
}
# Ends the holder and what it started (flock's command holds the lock too).
release_mouse() { end_tree "$holder"; }
end_tree() {
  local child
  for child in $(pgrep -P "$1"); do end_tree "$child"; done
  kill -TERM "$1" 2>/dev/null || true
}

# Whether process $1 runs (and has not only ended, unwaited for).
# A status that cannot be read is a process reaped meanwhile, not a running one.
running() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}

# The mouse has taken exactly the profile indexes $1 ("01 02 02 ") since the
# follower started, and no page was written.
check_mouse_took() {
  local seen
  seen=$(send log | sed -n 's/^[0-9]* set 0509fe\(..\).*/\1/p' | tr '\n' ' ')
  echo "switches (profile indexes): $seen"
  [ "$seen" = "$1" ] || fail "the mouse took the profiles '$seen', not '$1'"
  if send log | grep -q ' set 0507'; then fail "a page was written"; fi
}

# Ends the follower with SIGTERM: it must end with status 0, having said
# nothing on standard error, and the mouse must have seen no early report.
end_follower() {
  # run_as may have left a shell or setpriv between this script and the program
  local pid=$follower
  while [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != orvanectl ]; do
    pid=$(pgrep -P "$pid" | head -n1) || fail "the follower is gone"
  done
  kill -TERM "$pid"
  # at once, whatever it waits for: a desktop's logout does not wait for it
  for _ in $(seq 100); do running "$pid" || break; sleep 0.05; done
  ! running "$pid" || fail "orvanectl follow did not end on SIGTERM"
  wait "$follower" || fail "orvanectl follow ended with status $? on SIGTERM"
  echo "follower said: $(tr '\n' '|' <"$out/follow.log")"
  [ ! -s "$out/follow.err" ] || fail "the follower complained: $(cat "$out/follow.err")"
  local counters
  counters=$(send counters)
  echo "mouse: $counters"
  [[ "$counters" == *" early=0 refused=0 "* ]] || fail "reports came early: $counters"
}
