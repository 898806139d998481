#!/usr/bin/env bash
# orvanectl follow under KDE Plasma's KWin (headless, with Xwayland) against a
# strict vmouse: two native Wayland windows (org.example.Alpha, beta-tool) and
# an X11 one through Xwayland (xlogo) with the rules Alpha=2, beta-tool=3,
# xlogo=4; the focus is moved by a KWin script of the test's own. A window
# whose app_id is not ASCII (org.example.Café=5), which Plasma 5 hands the
# script as UTF-8 bytes, and one whose app_id has 300 bytes, which the script
# leaves out, switch by their rules (focus_client=1 for the program's name). The follower
# loads its own KWin script, which reports each activation; the mouse's log
# must hold exactly the expected SetActiveProfile reports, none for a focus
# that passes in less than the settle time, none for a report from another
# connection; a KWin that restarts gets the script again, and it is gone once
# the follower ended. orvanectl focused shows the ids KWin reports, with a
# follower running and without one.
#
#   dbus-run-session -- FollowKWinEndToEnd.sh PROGRAM_FOLDER FOCUS_CLIENT
set -euo pipefail
out=$(mktemp -d /tmp/orvane-follow-kwin.XXXXXX)
source "$(dirname "$0")/../support/background.sh"
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT
run_as() { "$@"; }
source "$(dirname "$0")/follow-checks.sh"
source "$(dirname "$0")/../support/kwin-desktop.sh"

cp -r "$1" "$out/Orvane2"
program=$out/Orvane2
rm -f "$program/debug.xml"
start_kwin_session
start_strict_mouse
open_kwin_window org.example.Alpha env QT_QPA_PLATFORM=wayland "$2" org.example.Alpha
open_kwin_window beta-tool env QT_QPA_PLATFORM=wayland "$2" beta-tool
open_kwin_window xlogo env -u WAYLAND_DISPLAY xlogo
cafe=org.example.Café
long=org.example.$(printf 'l%.0s' $(seq 288))
open_kwin_window "$cafe" env QT_QPA_PLATFORM=wayland "$2" "$cafe"
open_kwin_window "$long" env QT_QPA_PLATFORM=wayland "$2" "$long"
printf '[Rules]\norg.example.Alpha=2\nbeta-tool=3\nxlogo=4\n%s=5\nfocus_client=1\n' "$cafe" >"$program/Follow.ini"

# what KWin reports for each window, with no follower running: focused loads the script for its wait
for class in org.example.Alpha beta-tool xlogo; do
  activate "$class"
  shown=$("$program/orvanectl" focused 2>"$out/focused.err")
  echo "KWin reports $class as: $shown"
  [ "$(cut -d' ' -f1 <<<"$shown")" = "$class" ] || fail "orvanectl focused: $shown"
  grep -qx "orvanectl: seen through KDE Plasma: the KWin script" "$out/focused.err" ||
    fail "focused named no source: $(cat "$out/focused.err")"
done

activate org.example.Alpha
start_follower
await_switch "org.example.Alpha: profile 2"
# over beta-tool and back, a third of the settle time
pass_over beta-tool 50 org.example.Alpha
sleep 0.5
activate beta-tool
await_switch "beta-tool: profile 3"
activate xlogo
await_switch "xlogo: profile 4"
activate "$cafe"
await_switch "$cafe: profile 5"
activate "$long"
await_switch "focus_client: profile 1"
# a report from any connection but KWin's is refused and switches nothing
if dbus-send --session --print-reply --dest=org.orvane.Orvane2.Follower /org/orvane/Orvane2/Follower \
  org.orvane.Orvane2.Follower.ReportFocus array:string:org.example.Alpha >"$out/foreign.log" 2>&1; then
  fail "a report from another connection was taken"
fi
grep -q "AccessDenied" "$out/foreign.log" || fail "the foreign report was not denied: $(cat "$out/foreign.log")"
sleep 0.5
# focused asks the running follower
shown=$("$program/orvanectl" focused 2>/dev/null)
[ "$shown" = "focus_client" ] || fail "orvanectl focused beside the follower: $shown"
# KWin restarts: the follower loads its script into the new one
end_kwin_session
start_kwin_session
open_kwin_window org.example.Alpha env QT_QPA_PLATFORM=wayland "$2" org.example.Alpha
activate org.example.Alpha
await_switch "org.example.Alpha: profile 2" 2
check_mouse_took "01 02 03 04 00 01 "
end_follower
loaded=$(kwin_call /Scripting org.kde.kwin.Scripting.isScriptLoaded string:orvane2-focus | awk '/boolean/ {print $2}')
[ "$loaded" = false ] || fail "the follower's KWin script is still loaded"
echo passed
