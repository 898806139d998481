# Sourced by the end-to-end scripts that need GNOME Shell: gnome-shell without
# a screen (headless, one virtual monitor, Xwayland for X11 clients) on a
# session bus of its own, which stands in for the system bus too (logind and
# UPower are then missing, with warnings only). Home, runtime, data and
# configuration folders are in a scratch folder, $out, and the bus is started
# with them, so what it starts (the settings' dconf service) writes there; the
# system's data folders are seen without their GNOME Shell extensions.
# The shell starts in the overview, where no window takes the focus: the
# test-only extension orvane-test@orvane.org, always enabled, leaves it and
# focuses windows on request.
#
#   add_extension FOLDER          links the extension FOLDER (named by its uuid) into the user's
#                                 extension folder, where the shell looks at its start
#   start_gnome_shell [UUID...]   starts the shell with these extensions enabled too;
#                                 sets WAYLAND_DISPLAY, DISPLAY and XAUTHORITY
#   open_window NAME CMD [ARG...] runs CMD and waits until its window, of WM_CLASS instance or
#                                 class NAME, is shown and has the focus
#   focus NAME                    focuses that window
#
#   fail MESSAGE                  says what failed, with the logs of $out, and exits 1
#
# The caller sources background.sh first; this makes the scratch folder $out,
# which goes, with the children ended, when the caller exits.

out=$(mktemp -d /tmp/orvane-gnome.XXXXXX)
cleanup() {
  end_children
  rm -rf "$out"
}
trap cleanup EXIT

export HOME=$out/home XDG_RUNTIME_DIR=$out/run XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config \
  XDG_CACHE_HOME=$out/cache
unset WAYLAND_DISPLAY DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_DATA_HOME/gnome-shell/extensions" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The system's data folders as the shell sees them: each one mirrored by links,
# all but its GNOME Shell extensions, so that an extension installed on this
# machine (the package's orvane2@orvane.org among them) never stands in for
# the one under test.
system_data=()
IFS=: read -ra system_data <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
XDG_DATA_DIRS=
for index in "${!system_data[@]}"; do
  folder=${system_data[index]}
  [ -d "$folder" ] || continue
  mirror=$out/system-data/$index
  mkdir -p "$mirror/gnome-shell"
  find "$folder" -mindepth 1 -maxdepth 1 -not -name gnome-shell -exec ln -s {} "$mirror/" \;
  if [ -d "$folder/gnome-shell" ]; then
    find "$folder/gnome-shell" -mindepth 1 -maxdepth 1 -not -name extensions -exec ln -s {} "$mirror/gnome-shell/" \;
  fi
  XDG_DATA_DIRS+=${XDG_DATA_DIRS:+:}$mirror
done
export XDG_DATA_DIRS

add_extension() { ln -s "$(realpath "$1")" "$XDG_DATA_HOME/gnome-shell/extensions/"; }
add_extension "$(dirname "${BASH_SOURCE[0]}")/gnome-shell/orvane-test@orvane.org"

start_gnome_shell() {
  dbus-daemon --session --nofork --print-address=3 3>"$out/bus.address" >"$out/bus.log" 2>&1 &
  children+=($!)
  for _ in $(seq 50); do [ -s "$out/bus.address" ] && break; sleep 0.1; done
  [ -s "$out/bus.address" ] || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$out/bus.address")
  DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
  local enabled="'orvane-test@orvane.org'" uuid
  for uuid in "$@"; do enabled+=", '$uuid'"; done
  gsettings set org.gnome.shell enabled-extensions "[$enabled]"
  gnome-shell --headless --wayland --virtual-monitor 1280x800 >"$out/shell.log" 2>&1 &
  children+=($!)
  for _ in $(seq 300); do test_shell Windows >/dev/null 2>&1 && break; sleep 0.1; done
  test_shell Windows >/dev/null 2>&1 || fail "gnome-shell did not start with its test extension"
  local socket
  socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-[0-9]' -printf '%f\n' | head -1)
  [ -n "$socket" ] || fail "gnome-shell has no Wayland socket"
  export WAYLAND_DISPLAY=$socket
  # Xwayland, for X11 clients
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$out/shell.log")
  XAUTHORITY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -1)
  [ -n "$DISPLAY" ] && [ -n "$XAUTHORITY" ] || fail "gnome-shell named no X11 display"
  export DISPLAY XAUTHORITY
}

# Calls the test extension's method $1 with the arguments that follow.
test_shell() {
  gdbus call --session --dest org.orvane.Test.Shell --object-path /org/orvane/Test/Shell \
    --method "org.orvane.Test.Shell.$1" "${@:2}"
}

open_window() {
  local name=$1
  shift
  "$@" >"$out/window-$name.log" 2>&1 &
  children+=($!)
  # a window is listed before it is shown and can take the focus
  for _ in $(seq 100); do
    [ "$(test_shell Activate "$name")" != "(int64 -1,)" ] && return 0
    sleep 0.1
  done
  fail "the window $name did not appear"
}

focus() { [ "$(test_shell Activate "$1")" != "(int64 -1,)" ] || fail "the window $1 did not take the focus"; }
