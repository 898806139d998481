#!/usr/bin/env bash
# A macro recorded from real key events: on a real desktop, a user selects the
# tenth button (a keyboard macro) of the first profile, clicks Record, types a and
# then b, clicks Record again and Apply. The button page that reached the vmouse
# program must hold exactly those steps, and nothing else of the page may change.
# Screenshots stay in OUT.
#
#   MacroRecordingEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run or sway-session.sh)
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
start_manager_session "$@"

before=$(page 2)
click 550 252   # row 10 of the button list (panel at 500, 70; list at 10, 25; rows of 15)
click 290 224   # Record (macro editor at 10, 70; Record at 230, 145)
type_key a
type_key b
screenshot "$out/recording.png"
click 290 224   # Record again: the steps go into the button
screenshot "$out/recorded.png"
click 700 710   # Apply
after=$(page 2)

# page 2 holds buttons 8 to 10 of profile 1: button 10's header at byte 8, its
# steps at byte 192 (hex digits at twice those offsets); the checksum at byte 62
[ "${after:16:8}" = 0a040010 ] || fail "button 10's header on the mouse is ${after:16:8}"
steps=${after:384:128}
# each step: usage, make bit, delay in 10 ms units (little-endian); the final delay is 20 ms
pattern='^0480(....)0400(....)0580(....)05000200(0{96})$'
[[ "$steps" =~ $pattern ]] || fail "button 10's steps on the mouse are $steps"
for delay in "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}"; do
  units=$((16#${delay:2:2}${delay:0:2}))
  [ "$units" -ge 2 ] || fail "a recorded delay of ${units}0 ms is below 20 ms"
done
mask() { echo "${1:0:16}${1:24:100}${1:128:256}${1:512}"; }
[ "$(mask "$after")" = "$(mask "$before")" ] || fail "the rest of page 2 changed"
grep -A2 '<Button10 ' "$working" | grep -q 'UsageID="0x04" Usage="0x80"' || fail "the working file lacks the macro"
echo "passed; screenshots in $out"
