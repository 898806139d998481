#!/usr/bin/env bash
# The real program folder on a real X display against the vmouse program: a user
# clicks the second profile tab, one X-resolution step up and Apply; the mouse and
# the working file must both hold the change. Screenshots stay in OUT.
#
#   ManagerEndToEnd.sh PROGRAM_FOLDER OUT      (run under xvfb-run)
#   ManagerEndToEnd.sh --installed PROGRAM_FOLDER OUT DATA_FOLDER
#
# The first runs a copy of PROGRAM_FOLDER, which holds the working file; the
# second runs an installed program folder in place, whose user keeps the working
# file in DATA_FOLDER.
set -euo pipefail
source "$(dirname "$0")/../../support/manager-session.sh"
start_manager_session "$@"
screenshot "$out/start.png"

click 175 35    # profile tab 2 (100 + 50, 10; 50 x 50)
click 205 129   # X up of the basic settings (panel at 10, 70; button at 150, 50; 90 x 18)
click 700 710   # Apply (650, 700; 100 x 20)
screenshot "$out/applied.png"

state=$(send state)
[[ "$state" == *"active=1"* ]] || fail "the mouse's active profile: $state"
# profile headers start at byte 64 of page 0, 8 bytes each; X_Rate is their byte 3
header_page=$(page 0)
[ "${header_page:150:2}" = "11" ] || fail "the mouse's profile 2 X rate is 0x${header_page:150:2}, not 0x11"
grep -q 'ProfileIndex="0x1" .*X_Rate="0x11"' "$working" || fail "the working file lacks X_Rate 0x11 in profile 2"
echo "passed; screenshots in $out"
