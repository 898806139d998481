#!/usr/bin/env bash
# The advanced settings as a user drives them, on a real X display against the
# vmouse program: one X-resolution step up, the configuration saved under a name,
# reset to the factory one, the named one loaded back and applied; then a small
# firmware file downloaded through Update Firmware. The mouse, the saved file and
# the working file must hold what the user did. Screenshots stay in OUT.
#
#   AdvancedSettingsEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
set -euo pipefail
support="$(dirname "$0")/../../support"
source "$support/manager-session.sh"
source "$support/small-firmware.sh"
start_manager_session "$@"
model=$(dirname "$working")
make_small_firmware "$model" "$out"
cp "$out/small.fwm" "$model/small.fwm"

# profile 1's X rate on the mouse: its header starts at byte 64 of page 0
mouse_x_rate() {
  local header_page
  header_page=$(page 0)
  echo "${header_page:134:2}"
}
# The file chooser opens below the advanced settings; its name field has the focus
# and Enter ends it with the name typed.
choose() {
  xdotool mousemove --window "$window" 420 710
  sleep 0.3
  xdotool type --delay 60 "$1"
  xdotool key Return
  sleep 0.7
}

click 205 129   # X up of the basic settings: 800 to 900 DPI
click 700 660   # Advanced
click 268 266   # Save configuration
screenshot "$out/advanced.png"
choose mine
grep -q 'ProfileIndex="0x0" .*X_Rate="0x9"' "$model/mine.xml" || fail "mine.xml lacks the changed X rate"
click 268 291   # Reset to defaults
click 268 241   # Load configuration
choose mine
click 400 368   # OK
click 700 710   # Apply
[ "$(mouse_x_rate)" = 09 ] || fail "the mouse's X rate is 0x$(mouse_x_rate) after loading mine and applying"
grep -q 'ProfileIndex="0x0" .*X_Rate="0x9"' "$working" || fail "the working file lacks the loaded X rate"

click 700 660   # Advanced
click 268 316   # Update firmware
choose small
# the download takes its blocks, then waits for the mouse to restart
for _ in $(seq 60); do
  [ "$(send 'firmware-block 5' | sed -n 's/^ok //p' | tr a-f A-F)" = "$(cat "$out/block5.expected")" ] && break
  sleep 0.5
done
screenshot "$out/firmware.png"
for block in 4 5; do
  held=$(send "firmware-block $block" | sed -n 's/^ok //p' | tr a-f A-F)
  [ "$held" = "$(cat "$out/block$block.expected")" ] || fail "firmware block $block holds $held"
done
# the mouse restarts from its loader before the finished message shows
for _ in $(seq 40); do
  [[ "$(send state)" == *"bus=1209:0001 "*"mode=normal"* ]] && break
  sleep 0.5
done
[[ "$(send state)" == *"bus=1209:0001 "*"mode=normal"* ]] || fail "the mouse did not come back: $(send state)"
sleep 2
screenshot "$out/finished.png"
click 399 320   # OK of the finished message
click 400 368   # OK of the advanced settings
kill -0 "$manager_pid" || fail "the manager ended"
echo "passed; screenshots in $out"
