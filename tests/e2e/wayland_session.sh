#!/usr/bin/env bash
# The program in a Wayland session (headless sway with Xwayland), started as
# a user starts it there: no --platform, DISPLAY and WAYLAND_DISPLAY both set.
#   xcb, wayland  the browser on Xwayland and the program's own window on X
#                 (its default) or, through Qt's Wayland plugin, a Wayland
#                 window: it plays the X display with --autoplay until the
#                 game's record has SPINS spins; the user stops it with the
#                 stop key; its Spins, Best and Tokens equal the record, no
#                 click hit nothing, and it never started the simulated demo.
#   native        the browser as a Wayland window, which no X program sees:
#                 the program says so and what to do, and clicks nothing.
# Xwayland will not read its root window, so every run also goes through
# the capture built from the X windows themselves.
#
#   wayland_session.sh --browser chromium|firefox --trufflo BIN --server BIN
#                      --shot BIN [--spins N] [--shots DIR]
#                      [--cases xcb,wayland,native]
set -euo pipefail
cases=xcb,wayland,native
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --cases) cases=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=browser_session.sh
source "$here/browser_session.sh"
# shellcheck source=../../tools/scripts/wayland-session.sh
source "$here/../../tools/scripts/wayland-session.sh"
session_options "${args[@]}"
at_exit ws_stop
[ -n "$shots" ] && mkdir -p "$shots"
# shellcheck disable=SC2119  # ws_start's options are its own
ws_start || fail "no Wayland session"
echo "sway session: DISPLAY=$DISPLAY WAYLAND_DISPLAY=$WAYLAND_DISPLAY"

# case_start NAME ON: a fresh game server and browser (on x11 or wayland)
# for one case; leaves its folder in dir.
case_start() {
  dir=$work/$1
  mkdir -p "$dir"
  shot_name=wayland-$browser-$1
  start_server "$server" --seed 5 || fail "the server did not start"
  start_browser "$browser" "$base/games/grunzel?tab=topics" "$dir/profile" 30,30 1000,780 1 "$2"
  browser_pid=$BROWSER_PID
  track "$browser_pid"
  wait_for 60 ws_window "$browser_pid" >/dev/null || fail "no browser window in the session"
  sleep 5  # the page's first frame
}

# program_start QT_PLATFORM: the program from its own folder, with a speed
# the tests share; QT_PLATFORM "" leaves Qt's platform to the program.
program_start() {
  cp "$trufflo" "$dir/trufflo"
  printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$dir/Zembrik.ini"
  REPORT=$dir/report.txt
  local env_qt=(env -u QT_QPA_PLATFORM)
  [ -n "$1" ] && env_qt=(env "QT_QPA_PLATFORM=$1")
  (cd "$dir" && exec "${env_qt[@]}" ./trufflo --autoplay --verbose --report "$REPORT") >"$work/trufflo.out" 2>&1 &
  trufflo_pid=$!
  track "$trufflo_pid"
  wait_for 30 ws_window "$trufflo_pid" >/dev/null || fail "the program's window did not show"
}

# case_stop: the program, the browser and the server of one case ended.
case_stop() {
  local p
  for p in "$trufflo_pid" "$browser_pid" "$SERVER_PID"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    untrack "$p"
  done
  cp "$work/trufflo.out" "$dir/trufflo.out"
}

# no_demo: the program played the X display, never the simulated desktop.
no_demo() {
  grep -q "platform x11 chosen (its window on $1)" "$work/trufflo.out" ||
    fail "not the X11 backend with the window on $1: $(grep -m1 'chosen' "$work/trufflo.out" || echo 'no choice logged')"
  if ws_windows | grep -q 'Simulated desktop'; then fail "the simulated desktop is shown"; fi
}

# plays QT_PLATFORM: the browser on Xwayland, played to SPINS spins.
plays() {
  case_start "qt-${1:-xcb}" x11
  program_start "$1"
  no_demo "${1:-xcb}"
  # The user puts the program beside the game (sway floats its fixed-size
  # window over the middle of the screen), then clicks the browser: sway
  # does not act on the program's own request to bring it to the front.
  swaymsg "[con_id=$(ws_window "$trufflo_pid")] move position 1500 80" >/dev/null || fail "could not move the program"
  swaymsg "[con_id=$(ws_window "$browser_pid")] focus" >/dev/null || fail "could not focus the browser"
  wait_for 60 located || fail "the game was not found: $(value status0)"
  grep -q "captures are built from the visible top-level windows" "$work/trufflo.out" ||
    fail "the root window was read: not the Xwayland this test is for"
  wait_for 600 record_at_least spinsPressed "$spins" || fail "$(record spinsPressed) spins, not $spins"
  no_click_hit_nothing
  shot playing
  # The stop key, as the user presses it: the program holds it on the X
  # display whichever display its window is on.
  xdotool key Pause
  wait_for 20 has autoplay = 0 || fail "the stop key did not stop AutoPlay"
  sleep 5  # the last spin ends and is read
  statistics_equal
  no_click_hit_nothing
  no_demo "${1:-xcb}"
  echo "PASS ($browser, program on ${1:-xcb}): $(record spinsPressed) spins pressed, $(record clicks) clicks," \
    "$(record clicksOnNothing) on nothing; $(value status2) $(value status3) $(value status4)"
  case_stop
}

# native: the browser as a Wayland window.
native() {
  case_start native wayland
  [ "$(ws_windows | awk -v p="$browser_pid" '$2 == p { print $3 }')" = xdg_shell ] ||
    fail "the browser is not a Wayland window"
  program_start ""
  no_demo xcb
  wait_for 60 has status0 = "Game Not Found (Wayland)" || fail "the status says $(value status0)"
  grep -q -- "--ozone-platform=x11" "$work/trufflo.out" || fail "the log does not say how to start the browser on X"
  sleep 5
  [ "$(record clicks)" = 0 ] || fail "$(record clicks) clicks on a game the program cannot see"
  shot native
  echo "PASS ($browser as a Wayland window): \"$(value status0)\", no click"
  case_stop
}

IFS=, read -r -a wanted <<<"$cases"
for c in "${wanted[@]}"; do
  case $c in
    xcb) plays "" ;;
    wayland) plays wayland ;;
    native) native ;;
    *) echo "unknown case $c" >&2; exit 2 ;;
  esac
done
