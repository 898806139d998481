# Sourced by the end-to-end scripts of the rules dialog: the caller sources
# x11-session.sh first and starts Orvane2 --application-rules.
#
#   await_rules_dialog   waits until the dialog shows: $dialog
#   click X Y            clicks the dialog there

await_rules_dialog() {
  dialog=
  for _ in $(seq 100); do
    dialog=$(xdotool search --name '^Application profiles$' 2>/dev/null | head -1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the rules dialog did not open"
}

click() {
  xdotool mousemove --window "$dialog" "$1" "$2" click 1
  sleep 0.5
}
