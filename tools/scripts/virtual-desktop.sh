# shellcheck shell=bash
# A virtual X desktop for tests and screenshots: Xvfb, optionally a window
# manager (openbox, or fluxbox) and trayer, each started here and stopped by
# its PID. Sourced, not run.
#
#   vd_start [--wm | --wm=openbox|fluxbox] [--tray] [--size WxH] [--no-shm]
#                    sets DISPLAY and VD_PIDS (--wm: openbox; --no-shm: a
#                    server that refuses shared memory)
#   vd_activate WINDOW                       brings WINDOW to the front
#   vd_stop                                  stops what vd_start started

VD_PIDS=()
VD_WM_PID=
VD_WM_LOG=
VD_WM_HOME=

# vd_start: starts Xvfb on a free display (Xvfb picks it and tells us through
# -displayfd, so parallel runs never collide), then the window manager and the
# tray if asked; returns when each is ready.
vd_start() {
  local wm='' tray=0 size=1600x1000 extra=()
  while [ $# -gt 0 ]; do
    case $1 in
      --wm) wm=openbox ;;
      --wm=openbox | --wm=fluxbox) wm=${1#--wm=} ;;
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
  if [ -n "$wm" ]; then
    VD_WM_LOG=$(mktemp)
    case $wm in
      openbox) openbox --sm-disable >"$VD_WM_LOG" 2>&1 & ;;
      fluxbox)
        # fluxbox keeps its configuration under HOME and writes one there on
        # its first start: a home of its own keeps the user's untouched. Its
        # defaults, stated: focus follows clicks (a pointer moved by a test
        # must not move the focus), new windows take it; and a style with a
        # plain background (Debian's default style has a wallpaper, whose
        # setter, where none is installed, puts a message window on screen).
        VD_WM_HOME=$(mktemp -d)
        mkdir -p "$VD_WM_HOME/.fluxbox"
        printf '%s\n' 'session.configVersion: 13' 'session.screen0.focusModel: ClickFocus' \
          'session.screen0.focusNewWindows: true' 'session.styleFile: /usr/share/fluxbox/styles/Shade' \
          >"$VD_WM_HOME/.fluxbox/init"
        HOME=$VD_WM_HOME fluxbox -rc "$VD_WM_HOME/.fluxbox/init" >"$VD_WM_LOG" 2>&1 & ;;
    esac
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

# vd_running PID: PID runs (it has not ended, not even as a zombie).
vd_running() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

# vd_stop: stops everything vd_start started, newest first. One that does
# not end within 5 s of its SIGTERM gets SIGKILL: fluxbox can deadlock in its
# own handler of the signal.
vd_stop() {
  local i p _
  for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do
    p=${VD_PIDS[$i]}
    kill "$p" 2>/dev/null || true
    for _ in $(seq 50); do vd_running "$p" || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  VD_PIDS=()
  [ -z "$VD_WM_LOG" ] || rm -f "$VD_WM_LOG"
  [ -z "$VD_WM_HOME" ] || rm -rf "$VD_WM_HOME"
  VD_WM_PID='' VD_WM_LOG='' VD_WM_HOME=''
}
