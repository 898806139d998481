# Sourced by the end-to-end scripts that need KDE Plasma's window manager: KWin
# on Wayland without a screen (--virtual) with Xwayland, on the session bus of
# the caller's own dbus-run-session. /usr/bin/kwin_wayland carries a file
# capability that a container cannot grant, so a plain copy in $out runs.
#
#   start_kwin_session            starts KWin; sets WAYLAND_DISPLAY, DISPLAY, XAUTHORITY
#   end_kwin_session              ends KWin (and with it its clients and Xwayland)
#   kwin_script FILE NAME [keep]  runs the KWin script FILE (loaded as NAME), then unloads it
#                                 unless kept (for timers; kwin_unload NAME later)
#   activate ID                   gives the focus to the window whose resourceClass is ID
#   pass_over ID MS BACK          gives the focus to ID and after MS milliseconds to BACK
#   open_kwin_window ID CMD...    starts CMD and waits until KWin shows a window of class ID
#
# The caller sets $out, sources background.sh (its children are ended by the
# caller's trap) and defines fail.

kwin_call() { dbus-send --session --print-reply --dest=org.kde.KWin "$@"; }

start_kwin_session() {
  mkdir -p -m 700 "$out/run" "$out/home"
  export XDG_RUNTIME_DIR=$out/run HOME=$out/home XDG_CONFIG_HOME=$out/home/.config
  # Xwayland's sockets: KWin does not make the folder itself
  [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  cp /usr/bin/kwin_wayland "$out/kwin_wayland"
  # started by KWin once Xwayland runs, it tells the X display KWin gives its clients
  printf '#!/bin/sh\nprintf "%%s\\n%%s\\n" "$DISPLAY" "$XAUTHORITY" >"%s/kwin-x11.tmp"\nmv "%s/kwin-x11.tmp" "%s/kwin-x11"\nexec sleep 3600\n' \
    "$out" "$out" "$out" >"$out/kwin-x11.sh"
  chmod +x "$out/kwin-x11.sh"
  unset DISPLAY WAYLAND_DISPLAY
  rm -f "$out/kwin-x11"
  "$out/kwin_wayland" --virtual --no-lockscreen --xwayland --socket orvane-kwin "$out/kwin-x11.sh" \
    >>"$out/kwin.log" 2>&1 &
  kwin_pid=$!
  children+=($kwin_pid)
  for _ in $(seq 300); do [ -s "$out/kwin-x11" ] && break; sleep 0.1; done
  [ -s "$out/kwin-x11" ] || fail "KWin did not start"
  export WAYLAND_DISPLAY=orvane-kwin DISPLAY XAUTHORITY
  DISPLAY=$(sed -n 1p "$out/kwin-x11")
  XAUTHORITY=$(sed -n 2p "$out/kwin-x11")
  [ -n "$XAUTHORITY" ] || unset XAUTHORITY
}

end_kwin_session() {
  kill -TERM "$kwin_pid"
  wait "$kwin_pid" 2>/dev/null || true
}

kwin_script() {
  local id
  id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript string:"$1" string:"$2" | awk '/int32/ {print $2}')
  [ -n "$id" ] && [ "$id" -ge 0 ] || fail "KWin did not load $1"
  # Plasma 6 names the script's object /Scripting/ScriptN, Plasma 5 /N
  kwin_call "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
    kwin_call "/$id" org.kde.kwin.Script.run >/dev/null || fail "KWin did not run $1"
  [ "${3:-}" = keep ] || kwin_unload "$2"
}
kwin_unload() { kwin_call /Scripting org.kde.kwin.Scripting.unloadScript string:"$1" >/dev/null; }

# The functions of the test's own KWin scripts, Plasma 5 and 6 alike.
kwin_test_functions() {
  cat <<'JS'
function text(value) {
    if (typeof value === "string") return value;
    // Plasma 5's UTF-8 bytes
    if (value instanceof ArrayBuffer)
        return decodeURIComponent(escape(String.fromCharCode.apply(null, new Uint8Array(value))));
    return String(value);
}
function byClass(name) {
    const windows = workspace.windowList !== undefined ? workspace.windowList() : workspace.clientList();
    for (let i = 0; i < windows.length; ++i)
        if (text(windows[i].resourceClass) === name) return windows[i];
    return null;
}
function activate(window) {
    if (workspace.activeWindow !== undefined) workspace.activeWindow = window;
    else workspace.activeClient = window;
}
JS
}

activate() {
  { kwin_test_functions; echo "activate(byClass(\"$1\"));"; } >"$out/activate.js"
  kwin_script "$out/activate.js" orvane-test-activate
}

# Gives the focus to $1 and after $2 ms back to $3; KWin's log says when.
pass_over() {
  { kwin_test_functions; cat <<JS; } >"$out/pass.js"
activate(byClass("$1"));
const back = new QTimer();
back.singleShot = true;
back.interval = $2;
back.timeout.connect(function () {
    activate(byClass("$3"));
    console.info("orvane-test-pass done");
});
back.start();
JS
  # kept loaded while its timer runs
  kwin_script "$out/pass.js" orvane-test-pass keep
  for _ in $(seq 50); do grep -q "orvane-test-pass done" "$out/kwin.log" && break; sleep 0.05; done
  grep -q "orvane-test-pass done" "$out/kwin.log" || fail "the quick pass over $1 did not end"
  sed -i 's/orvane-test-pass done/orvane-test-pass seen/' "$out/kwin.log"
  kwin_unload orvane-test-pass
}

open_kwin_window() {
  local class=$1
  shift
  # a class may be longer than a file name may
  "$@" >"$out/client-${class:0:64}.log" 2>&1 &
  children+=($!)
  { kwin_test_functions; echo "if (byClass(\"$class\")) console.info(\"orvane-test-window $class\");"; } \
    >"$out/note.js"
  for _ in $(seq 100); do
    kwin_script "$out/note.js" orvane-test-note
    grep -q "orvane-test-window $class" "$out/kwin.log" && return 0
    sleep 0.1
  done
  fail "the window $class did not appear"
}
