# shellcheck shell=bash
# A headless Wayland session for tests: sway's headless backend with
# Xwayland, as a desktop user's Wayland session runs it. Sourced, not run.
#
#   ws_start [--size WxH]   starts it; sets DISPLAY (its Xwayland display),
#                           WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK
#   ws_window PID           the sway id of the window of process PID
#   ws_windows              every window: id, pid, shell (xwayland or
#                           xdg_shell), title, one a line
#   ws_stop                 stops the session by its PID
#
# sway refuses to run as root, and the test command runs as root: the
# session runs as user 1000 in a user namespace of its own (unshare maps
# that user to whoever runs the test), with a runtime folder of its own.
# sway starts no Xwayland until a client connects, but it takes the X
# display at its start, the first one free; the session's own start-up
# command tells us which it took.

WS_PID=
WS_DIR=

ws_start() {
  local size=1920x1080
  while [ $# -gt 0 ]; do
    case $1 in
      --size) size=$2; shift ;;
      *) echo "ws_start: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  WS_DIR=$(mktemp -d)
  chmod 700 "$WS_DIR"
  # sway's defaults otherwise: windows tile, a program's request to
  # activate a window is ignored (focus_on_window_activation urgent).
  cat >"$WS_DIR/config" <<CONFIG
xwayland enable
output HEADLESS-1 resolution $size
exec sh -c 'echo "\$DISPLAY \$WAYLAND_DISPLAY" >"$WS_DIR/env.tmp" && mv "$WS_DIR/env.tmp" "$WS_DIR/env"'
CONFIG
  # A bare environment: an X display or a Wayland socket of the caller's
  # would be taken for the session's own. No GPU: pixman draws.
  unshare --user --map-user=1000 --map-group=1000 -- env -i PATH="$PATH" HOME="$WS_DIR" \
    XDG_RUNTIME_DIR="$WS_DIR" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$WS_DIR/config" >"$WS_DIR/sway.log" 2>&1 &
  WS_PID=$!
  local end=$((SECONDS + 30))
  until [ -s "$WS_DIR/env" ]; do
    if ! kill -0 "$WS_PID" 2>/dev/null || [ $SECONDS -ge $end ]; then
      echo "ws_start: sway did not start:" >&2
      cat "$WS_DIR/sway.log" >&2
      return 1
    fi
    sleep 0.2
  done
  local display wayland
  read -r display wayland <"$WS_DIR/env"
  [ -n "$display" ] || { echo "ws_start: sway started no Xwayland display" >&2; return 1; }
  export DISPLAY=$display WAYLAND_DISPLAY=$wayland XDG_RUNTIME_DIR=$WS_DIR
  SWAYSOCK=$(find "$WS_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
  export SWAYSOCK
  [ -n "$SWAYSOCK" ] || { echo "ws_start: no sway IPC socket" >&2; return 1; }
}

ws_windows() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("type") in ("con", "floating_con"):
        print(n["id"], n["pid"], n.get("shell", "-"), n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}

ws_window() {
  local id pid _ all
  all=$(ws_windows) || return 1
  while read -r id pid _; do
    [ "$pid" = "$1" ] && { echo "$id"; return 0; }
  done <<<"$all"
  return 1
}

ws_stop() {
  local _
  if [ -n "$WS_PID" ]; then
    kill "$WS_PID" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$WS_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$WS_PID" 2>/dev/null || true
    wait "$WS_PID" 2>/dev/null || true
  fi
  [ -z "$WS_DIR" ] || rm -rf "$WS_DIR"
  WS_PID='' WS_DIR=''
}
