# Sourced by the end-to-end scripts that start programs in the background, some
# through shell functions (as another user, say): $! of such a start is a
# subshell, so ending it alone would leave the program running.
#
#   children+=($!)   after each start
#   end_children     ends every child and the programs they started
#   fail WHY         ends the test with the reason and every log of $out

children=()
end_children() {
  local pid
  for pid in "${children[@]}"; do
    pkill -TERM -P "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

fail() {
  echo "FAILED: $*" >&2
  for log in "$out"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}
