# shellcheck shell=bash
# A desktop session for the end-to-end tests with a real browser: a virtual
# X desktop (Xvfb, openbox, trayer), the stand-in game served on loopback,
# the browser with a fresh profile started at 110 % zoom, and the real
# program beside it, which must find the browser, reset its zoom and locate
# the game. Everything started here is stopped by PID on exit. Sourced, not
# run; the caller hands its command line to session_options first:
#
#   --browser chromium|firefox     --trufflo BIN (the program)
#   --server BIN (grunzel-server)  --shot BIN (trufflo-shot)
#   --shots DIR (screenshots; none without)   --spins N (default 50)
#   --no-shm (an X server that refuses shared memory)
#
# session_start then leaves: base (the server's address), bw (the browser's
# window), browser_pid, trufflo_pid, work (a scratch folder).

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../tools/scripts/lib/common.sh
source "$here/../../tools/scripts/lib/common.sh"
# shellcheck source=../../tools/scripts/virtual-desktop.sh
source "$here/../../tools/scripts/virtual-desktop.sh"
# shellcheck source=../../tools/scripts/browser.sh
source "$here/../../tools/scripts/browser.sh"
# shellcheck source=../../tools/scripts/report.sh
source "$here/../../tools/scripts/report.sh"

# session_options ARGS...: the command line into browser, trufflo, server,
# shot_tool, shots, spins and desktop (more options for vd_start).
# shellcheck disable=SC2034  # spins is for the calling test
session_options() {
  browser='' trufflo='' server='' shot_tool='' shots='' spins=50 desktop=()
  while [ $# -gt 0 ]; do
    case $1 in
      --no-shm) desktop=(--no-shm); shift; continue ;;
      --browser) browser=$2 ;;
      --trufflo) trufflo=$2 ;;
      --server) server=$2 ;;
      --shot) shot_tool=$2 ;;
      --shots) shots=$2 ;;
      --spins) spins=$2 ;;
      *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
  done
}

work_start
at_exit vd_stop
REPORT=$work/report.txt
trufflo_pid=
base=

fail() {
  echo "FAIL ($browser): $*" >&2
  echo "--- program report" >&2; cat "$REPORT.snap" >&2 2>/dev/null || true
  echo "--- server record" >&2; curl -s "$base/games/grunzel/record" >&2 || true
  echo >&2; echo "--- program output" >&2; tail -n 20 "$work/trufflo.out" >&2 2>/dev/null || true
  shot failure
  exit 1
}

# record FIELD: a number of the server's record (the game's own account).
record() { curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
record_at_least() { [ "$(record "$1")" -ge "$2" ] 2>/dev/null; }
# shot NAME: the whole desktop into the screenshot folder.
shot() { [ -z "$shots" ] || "$shot_tool" "$shots/$browser-$1.png" || true; }
# trufflo_alive: the program still runs.
trufflo_alive() { kill -0 "$trufflo_pid" 2>/dev/null; }

session_start() {
  [ -n "$shots" ] && mkdir -p "$shots"
  vd_start --wm --tray "${desktop[@]}" || fail "no virtual desktop"

  # The stand-in game on loopback; its first line names the port.
  start_server "$server" --seed 5 || fail "the server did not start"

  # The browser, with a fresh profile, in a window larger than the game.
  start_browser "$browser" "$base/games/grunzel?tab=topics" "$work/profile"
  browser_pid=$BROWSER_PID
  track "$browser_pid"
  wait_for 60 xdotool search --onlyvisible --class "$BROWSER_CLASS" >/dev/null || fail "no browser window"
  sleep 5  # the page's first frame
  bw=$(xdotool search --onlyvisible --class "$BROWSER_CLASS" | tail -n 1)
  # Started at 110 %: the program must put it back to 100 % itself.
  vd_activate "$bw" || fail "could not bring window $bw to the front"
  xdotool key ctrl+plus
  sleep 2
  shot zoomed

  cp "$trufflo" "$work/trufflo"
  printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$work/Zembrik.ini"
  (cd "$work" && exec ./trufflo --platform x11 --report "$REPORT") >"$work/trufflo.out" 2>&1 &
  trufflo_pid=$!
  track "$trufflo_pid"
  wait_for 30 has autoplay_button != "" || fail "the program's window did not show"
  # Beside the browser, as a user places it (it starts in the screen's middle).
  local tw
  tw=$(trufflo_window "$trufflo_pid")
  xdotool windowmove "$tw" 1200 100
  sleep 1
  # The user goes back to the browser: the program resets the zoom of a
  # browser in front, then shapes and locates.
  vd_activate "$bw" || fail "could not bring window $bw to the front"
  wait_for 30 has status0 = "Monitoring game..." || fail "the game was not found: $(value status0)"
  shot located
}
