# A virtual X desktop for tests and screenshots: Xvfb, optionally openbox and
# trayer, each started here and stopped by its PID. Sourced, not run.
#
#   vd_start [--wm] [--tray] [--size WxH] [--no-shm]   sets DISPLAY and VD_PIDS
#                    (--no-shm: a server that refuses shared memory)
#   vd_stop                                  stops what vd_start started

VD_PIDS=()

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
    openbox >/dev/null 2>&1 &
    VD_PIDS+=($!)
    # openbox announces itself on the root window once it manages windows.
    local i
    for i in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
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

# vd_stop: stops everything vd_start started, newest first.
vd_stop() {
  local i
  for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${VD_PIDS[$i]}" 2>/dev/null || true
    wait "${VD_PIDS[$i]}" 2>/dev/null || true
  done
  VD_PIDS=()
}
