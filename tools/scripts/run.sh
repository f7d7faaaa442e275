#!/usr/bin/env bash
# Runs Trufflo beside the stand-in Grunzel game (no real game is at hand
# here): the stand-in served on loopback by grunzel-server, opened in a real
# browser (Chromium, or Firefox ESR), and the program playing it on the X
# desktop.
#
# With a display, everything appears on it; close Trufflo's window to end.
# Without one, the same runs on a virtual display of its own: AutoPlay is
# pressed, the program plays for --seconds (default 120), and screenshots of
# the desktop, the program's status fields and the game's own record go into
# the folder it names at the end (build/run/out).
#
# --sim runs the browser-less demo instead: the program on a simulated
# desktop with the stand-in in a simulated browser, and a window showing
# that desktop live.
#
# Usage: tools/scripts/run.sh [--sim] [--browser chromium|firefox] [--seconds N] [--seed S]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
sim=0 browser=chromium seconds=120 seed=$((RANDOM))
while [ $# -gt 0 ]; do
  case $1 in
    --sim) sim=1; shift ;;
    --browser) browser=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: tools/scripts/run.sh [--sim] [--browser chromium|firefox] [--seconds N] [--seed S]" >&2; exit 2 ;;
  esac
done
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}" "${trufflo_desktop_packages[@]}"
build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUFFLO_TESTS=OFF -DTRUFFLO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target trufflo grunzel-server trufflo-shot
# shellcheck source=lib/common.sh
source tools/scripts/lib/common.sh
# shellcheck source=virtual-desktop.sh
source tools/scripts/virtual-desktop.sh
# shellcheck source=browser.sh
source tools/scripts/browser.sh
# shellcheck source=report.sh
source tools/scripts/report.sh

work_start
at_exit vd_stop
REPORT=$work/report.txt

# The program runs from a folder of its own, where its settings file lives.
cp "$build/frontend/qt/trufflo" "$work/trufflo"
if [ $sim -eq 1 ]; then
  args=(--platform sim --seed "$seed")
else
  start_server "$build/standin/server/grunzel-server" --seed "$seed"
  args=(--platform x11)
fi

if [ -n "${DISPLAY:-}" ]; then
  if [ $sim -eq 0 ]; then
    echo "The stand-in game: $base/games/grunzel"
    start_browser "$browser" "$base/games/grunzel" "$work/profile"
    track "$BROWSER_PID"
  fi
  echo "Starting Trufflo (close its window to end)."
  (cd "$work" && ./trufflo "${args[@]}")
  exit 0
fi

out=$root/build/run/out
rm -rf "$out"
mkdir -p "$out"
vd_start --wm --tray
echo "No display: Trufflo plays on a virtual display ($DISPLAY) for $seconds s."
printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$work/Zembrik.ini"
if [ $sim -eq 0 ]; then
  start_browser "$browser" "$base/games/grunzel" "$work/profile"
  track "$BROWSER_PID"
  wait_for 60 xdotool search --onlyvisible --class "$BROWSER_CLASS" >/dev/null || true
  sleep 4
fi
(cd "$work" && exec ./trufflo "${args[@]}" --report "$work/report.txt") >"$work/trufflo.out" 2>&1 &
trufflo_pid=$!
track "$trufflo_pid"
wait_for 30 has autoplay_button != "" || true
# Beside the browser, the browser back in front, then AutoPlay: as a user does.
tw=$(trufflo_window "$trufflo_pid")
xdotool windowmove "$tw" 1200 100
if [ $sim -eq 0 ]; then
  vd_activate "$(xdotool search --onlyvisible --class "$BROWSER_CLASS" | tail -n 1)"
fi
wait_for 30 has status0 = "Monitoring game..." || true
sleep 1
click_button autoplay_button
n=0
for ((t = 0; t < seconds; t += 30)); do
  sleep $((seconds - t < 30 ? seconds - t : 30))
  n=$((n + 1))
  "$build/tools/shot/trufflo-shot" "$out/desktop-$n.png"
done
cp "$work/report.txt" "$out/trufflo-status.txt"
{
  echo "Trufflo's status fields:"
  grep -E '^status[0-4]=' "$work/report.txt" | sed 's/^status[0-4]=/  /'
  if [ $sim -eq 0 ]; then
    echo "The stand-in game's own record (server):"
    echo "  $(curl -s "$base/games/grunzel/record")"
  else
    echo "The stand-in game's own record:"
    grep -E '^(game|record)_' "$work/report.txt" | sed 's/^/  /'
  fi
} | tee "$out/statistics.txt"
echo "Screenshots of the desktop every 30 s and the statistics are in: $out"
