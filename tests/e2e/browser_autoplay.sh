#!/usr/bin/env bash
# The whole system on a real X server: the stand-in game served on loopback,
# shown in a real browser started at 110 % zoom, and the real program, which
# finds the browser, resets its zoom, locates the game and plays it through
# the X server's input. Checks: AutoPlay pressed by a real click plays at
# least SPINS spins that the server's log confirms, with Spins, Best and
# Tokens equal to the server's record; Show Hint clicks nothing and Play Hint
# plays one move; closing the browser gives "Game Not Found".
#
#   browser_autoplay.sh --browser chromium|firefox --trufflo BIN --server BIN
#                       --shot BIN [--spins N] [--shots DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
browser= trufflo= server= shot_tool= spins=50 shots=
while [ $# -gt 0 ]; do
  case $1 in
    --browser) browser=$2 ;;
    --trufflo) trufflo=$2 ;;
    --server) server=$2 ;;
    --shot) shot_tool=$2 ;;
    --spins) spins=$2 ;;
    --shots) shots=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
# shellcheck source=../../tools/scripts/virtual-desktop.sh
source "$here/../../tools/scripts/virtual-desktop.sh"
# shellcheck source=../../tools/scripts/browser.sh
source "$here/../../tools/scripts/browser.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  vd_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($browser): $*" >&2
  echo "--- program report" >&2; cat "$work/snap.txt" >&2 2>/dev/null || true
  echo "--- server record" >&2; curl -s "$base/games/grunzel/record" >&2 || true
  echo >&2; echo "--- program output" >&2; tail -n 20 "$work/trufflo.out" >&2 2>/dev/null || true
  [ -n "$shots" ] && shot failure
  exit 1
}
# value KEY: a line of the program's report as last taken by snap.
value() { sed -n "s/^$1=//p" "$work/snap.txt" 2>/dev/null; }
snap() { cp "$work/report.txt" "$work/snap.txt" 2>/dev/null || true; }
has() { snap; test "$(value "$1")" "$2" "$3" 2>/dev/null; }
# record FIELD: a number of the server's record (the game's own account).
record() { curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }
record_at_least() { [ "$(record "$1")" -ge "$2" ] 2>/dev/null; }
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.5
  done
}
shot() { [ -z "$shots" ] || "$shot_tool" "$shots/$browser-$1.png" || true; }
click_button() {
  local x y w h
  read -r x y w h <<<"$(value "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool mousemove 1590 990  # the pointer off the game again
}

[ -n "$shots" ] && mkdir -p "$shots"
vd_start --wm

# The stand-in game on loopback; its first line names the port.
"$server" --port 0 --seed 5 >"$work/server.out" 2>&1 &
pids+=($!)
wait_for 10 grep -q '^listening on' "$work/server.out" || fail "the server did not start"
base="http://$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)"
url="$base/games/grunzel?tab=topics"

# The browser, with a fresh profile, in a window larger than the game.
start_browser "$browser" "$url" "$work/profile"
class=$BROWSER_CLASS
browser_pid=$BROWSER_PID
pids+=($browser_pid)
wait_for 60 xdotool search --onlyvisible --class "$class" >/dev/null || fail "no browser window"
sleep 5  # the page's first frame
bw=$(xdotool search --onlyvisible --class "$class" | tail -n 1)
# Started at 110 %: the program must put it back to 100 % itself.
xdotool windowactivate --sync "$bw" key ctrl+plus
sleep 2
shot zoomed

cp "$trufflo" "$work/trufflo"
printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$work/Zembrik.ini"
(cd "$work" && exec ./trufflo --platform x11 --report "$work/report.txt") >"$work/trufflo.out" 2>&1 &
pids+=($!)
wait_for 30 has autoplay_button != "" || fail "the program's window did not show"
# Beside the browser, as a user places it (it starts in the screen's middle).
tw=$(xdotool search --name '^Trufflo 2.4 - Vossa version$' | head -n 1)
xdotool windowmove "$tw" 1200 100
sleep 1
# The user goes back to the browser: the program resets the zoom of a
# browser in front, then shapes and locates.
xdotool windowactivate --sync "$bw"
wait_for 30 has status0 = "Monitoring game..." || fail "the game was not found: $(value status0)"
shot located

click_button autoplay_button
wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"
wait_for 600 record_at_least spinsPressed "$spins" || fail "fewer than $spins spins"
shot playing
click_button autoplay_button
wait_for 20 has autoplay = 0 || fail "the second click did not stop AutoPlay"
# Let the last spin end and the heartbeat read it, then compare.
sleep 4
snap
want=$(curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print('|'.join(json.load(sys.stdin)['status']))")
got="$(value status2)|$(value status3)|$(value status4)"
[ "$got" = "$want" ] || fail "status fields $got, the game's record $want"

# Show Hint clicks nothing; Play Hint plays one move and stops.
clicks=$(record clicks)
click_button showhint_button
sleep 3
[ "$(record clicks)" = "$clicks" ] || fail "Show Hint clicked the game"
click_button playhint_button
wait_for 15 record_at_least clicks $((clicks + 1)) || fail "Play Hint played nothing"
sleep 6
after=$(record clicks)
sleep 4
[ "$(record clicks)" = "$after" ] || fail "Play Hint went on playing"
has autoplay = 0 || fail "Play Hint left AutoPlay on"

# The browser closed: the program says so.
xdotool windowactivate --sync "$bw" key alt+F4 || kill "$browser_pid"
wait_for 15 has status0 = "Game Not Found" || fail "no \"Game Not Found\" after the browser closed: $(value status0)"
shot closed
echo "PASS ($browser): $(record spinsPressed) spins pressed; $got"
