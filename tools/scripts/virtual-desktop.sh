# shellcheck shell=bash
# A virtual X desktop for tests and screenshots: Xvfb, optionally openbox and
# trayer, each started here and stopped by its PID. Sourced, not run.
#
#   vd_start [--wm] [--tray] [--size WxH] [--no-shm]   sets DISPLAY and VD_PIDS
#                    (--no-shm: a server that refuses shared memory)
#   vd_activate WINDOW                       brings WINDOW to the front
#   vd_stop                                  stops what vd_start started

VD_PIDS=()
VD_WM_PID=
VD_WM_LOG=

# vd_start: starts Xvfb on a free display (Xvfb picks it and tells us through
# -displayfd, so parallel runs never collide), then the window manager and the
# tray if asked; returns when each is ready.
vd_start() {
  local wm=0 tray=0 size=1600x1000 extra=()
  while [ $# -gt 0 ]; do
    case $1 in
      --wm) wm=1 ;;
      --tray) tray=1 ;;
      --size) size=$2; shift ;;
      --no-shm) extra+=(-extension MIT-SHM) ;;
      *) echo "vd_start: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "${extra[@]}" 3>"$fifo" >/dev/null 2>&1 &
  VD_PIDS+=($!)
  local number
  read -r -t 20 number <"$fifo" || { rm -f "$fifo"; echo "vd_start: Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  if [ $wm -eq 1 ]; then
    VD_WM_LOG=$(mktemp)
    openbox --sm-disable >"$VD_WM_LOG" 2>&1 &
    VD_WM_PID=$!
    VD_PIDS+=("$VD_WM_PID")
    # Activating a window goes through the window manager, which says what it
    # supports on the root window once it manages windows. On a loaded
    # machine that can take seconds.
    local end=$((SECONDS + 30))
    until vd_wm_ready; do
      if ! kill -0 "$VD_WM_PID" 2>/dev/null || [ $SECONDS -ge $end ]; then
        echo "vd_start: the window manager did not start:" >&2
        cat "$VD_WM_LOG" >&2
        return 1
      fi
      sleep 0.1
    done
  fi
  if [ $tray -eq 1 ]; then
    trayer --edge bottom --align right --widthtype request --height 24 --transparent false --tint 0x404040 \
      >/dev/null 2>&1 &
    VD_PIDS+=($!)
    sleep 0.5
  fi
}

# vd_wm_ready: the window manager runs and takes activation requests.
vd_wm_ready() {
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'
}

# vd_activate WINDOW: asks the window manager to activate WINDOW and waits
# until it is the active window. A request can get lost while the window
# manager is busy (a window mapping, a loaded machine): it is asked up to
# three times. Fails, saying why, when the window manager has ended.
vd_activate() {
  local _
  for _ in 1 2 3; do
    if ! vd_wm_ready; then
      if [ -n "$VD_WM_PID" ] && ! kill -0 "$VD_WM_PID" 2>/dev/null; then
        echo "vd_activate: the window manager has ended:" >&2
        cat "$VD_WM_LOG" >&2
        return 1
      fi
      sleep 1
      continue
    fi
    timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null && return 0
    sleep 1
  done
  echo "vd_activate: window $1 could not be activated" >&2
  return 1
}

# vd_stop: stops everything vd_start started, newest first.
vd_stop() {
  local i
  for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${VD_PIDS[$i]}" 2>/dev/null || true
    wait "${VD_PIDS[$i]}" 2>/dev/null || true
  done
  VD_PIDS=()
  [ -z "$VD_WM_LOG" ] || rm -f "$VD_WM_LOG"
  VD_WM_PID='' VD_WM_LOG=''
}
