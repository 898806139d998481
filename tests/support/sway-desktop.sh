# Sourced by the end-to-end scripts that need a wlroots desktop: sway without a
# screen (headless backend, pixman renderer). sway refuses to run as root, so
# as root everything on the desktop runs as nobody, with a home and a runtime
# folder of its own in the scratch folder $out. The checkout may be private:
# what nobody runs is copied into $out first (desktop_copy).
#
#   start_sway_session [LINE...]  starts sway with these configuration lines;
#                                 sets WAYLAND_DISPLAY and SWAYSOCK
#   on_desktop CMD [ARG...]       runs CMD as the desktop's user, in its environment
#   desktop_copy FROM TO          copies FROM to $out/TO, owned by the desktop's user
#   desktop_own PATH...           gives PATHs below $out to the desktop's user
#
# The caller sets $out, sources background.sh (its children are ended by the
# caller's trap) and defines fail.

desktop_user=()
start_sway_session() {
  chmod 755 "$out"
  mkdir -m 700 "$out/run" "$out/home"
  if [ "$(id -u)" -eq 0 ]; then
    desktop_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$out/run" "$out/home"
  fi
  printf '%s\n' "$@" >"$out/sway.config"
  unset WAYLAND_DISPLAY SWAYSOCK
  on_desktop env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$out/sway.config" >"$out/sway.log" 2>&1 &
  children+=($!)
  local socket='' ipc=''
  for _ in $(seq 100); do
    socket=$(find "$out/run" -maxdepth 1 -name 'wayland-[0-9]' -printf '%f\n' | head -1)
    ipc=$(find "$out/run" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    sleep 0.1
  done
  if [ -z "$socket" ] || [ -z "$ipc" ]; then fail "sway did not start"; fi
  export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
}

on_desktop() {
  env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/run" ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} \
    ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} "${desktop_user[@]}" "$@"
}

desktop_own() {
  [ ${#desktop_user[@]} -eq 0 ] || chown -R 65534:65534 "$@"
}

desktop_copy() {
  cp -r "$1" "$out/$2"
  desktop_own "$out/$2"
}

# Starts a Wayland window with app_id $2 from the client program $1 (given the
# further arguments too) and waits until sway shows it.
open_window() {
  on_desktop env QT_QPA_PLATFORM=wayland "$@" >"$out/client-$2.log" 2>&1 &
  children+=($!)
  for _ in $(seq 100); do on_desktop swaymsg -t get_tree | grep -q "\"app_id\": \"$2\"" && return 0; sleep 0.1; done
  fail "the window $2 did not appear"
}
focus() { on_desktop swaymsg "[app_id=\"$1\"] focus" >/dev/null; }
