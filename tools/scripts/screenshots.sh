#!/usr/bin/env bash
# Screenshots of the real program on a virtual display (Xvfb, openbox and a
# tray), taken through the program's own screen capture: the main window
# expanded, collapsed and playing, the simulated desktop it plays on, the
# options dialog, the History window after the simulated play, the About
# box and the tray menu.
#
#   tools/scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]
#
# OUT_DIR defaults to build/screenshots; BUILD_DIR (with trufflo and
# trufflo-shot built) to build/run, which is configured and built if needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/build/screenshots}")
build=$(realpath -m "${2:-$root/build/run}")
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}" "${trufflo_desktop_packages[@]}"
if [ ! -x "$build/frontend/qt/trufflo" ] || [ ! -x "$build/tools/shot/trufflo-shot" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUFFLO_TESTS=OFF -DTRUFFLO_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target trufflo trufflo-shot
fi
# shellcheck source=lib/common.sh
source tools/scripts/lib/common.sh
# shellcheck source=virtual-desktop.sh
source tools/scripts/virtual-desktop.sh
# shellcheck source=report.sh
source tools/scripts/report.sh

work_start
at_exit vd_stop
REPORT=$work/report.txt
mkdir -p "$out"

# The main window is the program's own (by its PID). The program's dialogs
# are windows of the same process, told apart by their titles; trufflo-shot
# picks a window by its title too.
main_title='Trufflo 2.4 - Vossa version'
# window_shown TITLE: a window of the program titled TITLE is shown.
window_shown() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" >/dev/null 2>&1; }
# shot NAME [TITLE [MARGIN]]: the window titled TITLE, or the whole screen.
shot() {
  if [ $# -ge 2 ]; then
    "$build/tools/shot/trufflo-shot" "$out/$1.png" --window "$2" --margin "${3:-10}"
  else
    "$build/tools/shot/trufflo-shot" "$out/$1.png"
  fi
  echo "  $out/$1.png"
}
# open_menu X: opens the main window's menu whose title lies X pixels from
# the left of the window's client area (Options 30, Help 150), with a click.
open_menu() {
  local wid x y
  wid=$(trufflo_window "$app_pid")
  x=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
  xdotool mousemove $((x + $1)) $((y + 9)) click 1
  sleep 0.5
}

vd_start --wm --tray
# The program beside its own settings file: quick pace, and minimising
# hides it in the tray (for the tray menu's picture).
cp "$build/frontend/qt/trufflo" "$work/trufflo"
printf '[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nMinimizeToTray:=1\r\n' >"$work/Zembrik.ini"
(cd "$work" && exec ./trufflo --platform sim --seed 11 --report "$REPORT") >"$work/out.txt" 2>&1 &
app_pid=$!
track "$app_pid"
wait_for 30 has status0 = "Monitoring game..."
sleep 1
echo "Screenshots in $out:"
shot main-expanded "$main_title"

click_button collapse_button 1500 950
sleep 1.5
shot main-collapsed "$main_title"
click_button collapse_button 1500 950
sleep 1.5

click_button autoplay_button 1500 950
sleep 15
shot main-playing "$main_title"
shot simulated-desktop-playing "Simulated desktop - Trufflo" 4
click_button autoplay_button 1500 950
sleep 1

open_menu 30
xdotool key Down Return
wait_for 10 window_shown "Program options"
sleep 0.5
shot options-dialog "Program options"
xdotool key Escape
wait_for 10 not window_shown "Program options"

# The play just seen, kept in the demo's history beside the settings file.
open_menu 30
xdotool key Down Down Return
wait_for 10 window_shown "Trufflo - History"
sleep 1
shot history-window "Trufflo - History"
xdotool key Escape
wait_for 10 not window_shown "Trufflo - History"

open_menu 150
xdotool key Down Return
wait_for 10 window_shown "About Trufflo"
sleep 0.5
shot about-box "About Trufflo"
xdotool key Escape
sleep 0.5

# Minimised, the program goes to the tray; a right click there opens its menu.
wid=$(trufflo_window "$app_pid")
xdotool windowminimize "$wid"
wait_for 10 not window_shown "$main_title"
sleep 1
# (Whole outputs first: a reader that stops early would fail the pipe.)
tree=$(xwininfo -root -tree)
panel=$(awk '/"panel": \("panel" "trayer"\)/ {print $1}' <<<"$tree" | head -n 1)
info=$(xwininfo -id "$panel")
px=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
py=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
pw=$(sed -n 's/.*Width: *//p' <<<"$info")
xdotool mousemove $((px + pw - 12)) $((py + 12)) click 3
sleep 1
shot tray-menu
xdotool key Escape

kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
untrack "$app_pid"
cp "$work/report.txt" "$out/report.txt"
