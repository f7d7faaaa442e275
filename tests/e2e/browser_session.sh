# shellcheck shell=bash
# A desktop session for the end-to-end tests with a real browser: a virtual
# X desktop (Xvfb, openbox or fluxbox, trayer), the stand-in game served on loopback,
# the browser with a fresh profile started at 110 % zoom, and the real
# program beside it, which must find the browser, reset its zoom and locate
# the game. Everything started here is stopped by PID on exit. Sourced, not
# run; the caller hands its command line to session_options first:
#
#   --browser chromium|firefox     --trufflo BIN (the program)
#   --server BIN (grunzel-server)  --shot BIN (trufflo-shot)
#   --shots DIR (screenshots; none without)   --spins N (default 50)
#   --clicks N (at least N clicks; default 0)  --wm openbox|fluxbox
#   --no-shm (an X server that refuses shared memory)
#   --scale F (the browser draws at display scale F, on a 3840 x 2160
#             desktop when F > 1; default 1)
#   --canvas page|device (how the page draws the game: see grunzel-server)
#   --installed (BIN is an installed program, run where it is: its settings
#               are the user's, in $work/config/trufflo, XDG_CONFIG_HOME)
#
# Before session_start the caller may set trufflo_args (the program's options
# beside --platform and --report; --verbose by default, so that a failure
# shows what the program saw and did) and define session_before_program, which runs once the browser
# shows the game zoomed and before the program starts. session_start then
# leaves: base (the server's address), SERVER_PID, bw (the browser's window),
# browser_pid, trufflo_pid, work (a scratch folder).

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
# shot_tool, shots, spins, clicks, scale, canvas, installed and desktop (the
# options for vd_start).
# shellcheck disable=SC2034  # spins and clicks are for the calling test
session_options() {
  browser='' trufflo='' server='' shot_tool='' shots='' spins=50 clicks=0 desktop=(--wm=openbox --tray)
  scale=1 canvas=page installed=0
  while [ $# -gt 0 ]; do
    case $1 in
      --installed) installed=1; shift; continue ;;
      --scale) scale=$2 ;;
      --canvas) canvas=$2 ;;
      --no-shm) desktop+=(--no-shm); shift; continue ;;
      --wm) desktop=("--wm=$2" "${desktop[@]:1}") ;;
      --clicks) clicks=$2 ;;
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
  case $canvas in page | device) ;; *) echo "--canvas page|device, not $canvas" >&2; exit 2 ;; esac
  awk -v s="$scale" 'BEGIN { exit !(s + 0 >= 1 && s + 0 <= 3) }' || { echo "--scale 1..3, not $scale" >&2; exit 2; }
  if awk -v s="$scale" 'BEGIN { exit !(s + 0 == 1) }'; then scale=1; fi
  # The page at a display scale takes F times the room: a desktop of 4K.
  if [ "$scale" != 1 ]; then desktop+=(--size 3840x2160); fi
  # Each run's screenshots apart, where one folder takes several.
  shot_name=$browser
  if [ "$scale" != 1 ] || [ "$canvas" != page ]; then shot_name=$browser-$scale-$canvas; fi
}

work_start
at_exit vd_stop
REPORT=$work/report.txt
trufflo_pid=
trufflo_args=(--verbose)
base=

fail() {
  echo "FAIL ($browser): $*" >&2
  snap
  echo "--- program report" >&2; cat "$REPORT.snap" >&2 2>/dev/null || true
  echo "--- server record" >&2; curl -s "$base/games/grunzel/record" >&2 || true
  echo >&2; echo "--- clicks that hit nothing" >&2; clicks_on_nothing >&2 || true
  echo >&2; echo "--- program output" >&2; tail -n 20 "$work/trufflo.out" >&2 2>/dev/null || true
  # The whole log beside the screenshots: the lines before a stray click say why.
  [ -z "$shots" ] || cp "$work/trufflo.out" "$shots/$shot_name-failure.log" 2>/dev/null || true
  shot failure
  session_result
  exit 1
}

# session_result: one line of figures for summaries (browser_scaled.sh):
# spins pressed, clicks, clicks on nothing, and whether the program's
# status fields equalled the server's record ("-": not compared).
stats_equal=-
session_result() {
  echo "result: spins=$(record spinsPressed 2>/dev/null || echo -) clicks=$(record clicks 2>/dev/null || echo -)" \
    "nothing=$(record clicksOnNothing 2>/dev/null || echo -) equal=$stats_equal"
}

# statistics_equal: the program's Spins, Best and Tokens fields equal the
# game's own record; fails, saying both, when not. Sets stats_equal.
statistics_equal() {
  local want got
  snap
  want=$(curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print('|'.join(json.load(sys.stdin)['status']))")
  got="$(value status2)|$(value status3)|$(value status4)"
  stats_equal=yes
  [ "$got" = "$want" ] || { stats_equal=no; fail "status fields $got, the game's record $want"; }
}

# record FIELD: a number of the server's record (the game's own account).
record() { curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
record_at_least() { [ "$(record "$1")" -ge "$2" ] 2>/dev/null; }
# clicks_on_nothing: the game's log of the clicks that hit no control, halo,
# cell or item, one a line: game time, place on the page, screen.
clicks_on_nothing() {
  curl -sf "$base/games/grunzel/log" | python3 -c '
import json, sys
for c in json.load(sys.stdin):
    if c["target"] == "nothing":
        print("click #%d at %.3f s on page %d,%d, screen %s: %s"
              % (c["seq"], c["timeMs"] / 1000, c["x"], c["y"], c["screen"], c["effect"] or "no effect"))'
}
# no_click_hit_nothing: fails, listing them, when any click so far hit
# nothing: the program then played a picture the browser no longer showed.
no_click_hit_nothing() {
  local n
  n=$(record clicksOnNothing) || fail "the server's record cannot be read"
  [ "$n" = 0 ] || fail "$n of $(record clicks) clicks hit nothing"
}
# shot NAME: the whole desktop into the screenshot folder.
shot() { [ -z "$shots" ] || "$shot_tool" "$shots/$shot_name-$1.png" || true; }
# trufflo_alive: the program still runs.
trufflo_alive() { kill -0 "$trufflo_pid" 2>/dev/null; }
# located: the program has found the game (with --autoplay it may be
# playing it already).
located() { has status0 = "Monitoring game..." || has autoplay = 1; }

session_start() {
  [ -n "$shots" ] && mkdir -p "$shots"
  vd_start "${desktop[@]}" || fail "no virtual desktop"

  # The stand-in game on loopback; its first line names the port.
  start_server "$server" --seed 5 --canvas "$canvas" || fail "the server did not start"

  # The browser, with a fresh profile, in a window larger than the game at
  # its scale.
  start_browser "$browser" "$base/games/grunzel?tab=topics" "$work/profile" 30,30 1000,780 "$scale"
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
  if declare -F session_before_program >/dev/null; then session_before_program; fi

  # The program with its settings file beside it (a copy in the scratch
  # folder), or installed, with the user's settings in a folder of the test's.
  local program=./trufflo settings=$work
  if [ "$installed" = 1 ]; then
    program=$trufflo settings=$work/config/trufflo
    mkdir -p "$settings"
    export XDG_CONFIG_HOME=$work/config
  else
    cp "$trufflo" "$work/trufflo"
  fi
  printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$settings/Zembrik.ini"
  (cd "$work" && exec "$program" --platform x11 --report "$REPORT" "${trufflo_args[@]}") >"$work/trufflo.out" 2>&1 &
  trufflo_pid=$!
  track "$trufflo_pid"
  wait_for 30 has autoplay_button != "" || fail "the program's window did not show"
  # Beside the browser, as a user places it (it starts in the screen's middle).
  # At a display scale the browser takes most of the screen's width (and
  # Firefox, which takes no position, is placed in the middle): right of it.
  local tw tx=1200 bx bwidth
  if [ "$scale" != 1 ]; then
    eval "$(xdotool getwindowgeometry --shell "$bw" | sed -n 's/^X=/bx=/p; s/^WIDTH=/bwidth=/p')"
    tx=$((bx + bwidth + 40))
  fi
  tw=$(trufflo_window "$trufflo_pid")
  xdotool windowmove "$tw" "$tx" 100
  sleep 1
  # The user goes back to the browser: the program resets the zoom of a
  # browser in front, then shapes and locates.
  vd_activate "$bw" || fail "could not bring window $bw to the front"
  wait_for 30 located || fail "the game was not found: $(value status0)"
  shot located
}
