#!/usr/bin/env bash
# Screenshots of the native Windows program under Wine on a virtual display:
# the main window expanded, collapsed and playing (AutoPlay against the
# stand-in browser), the options dialog and the About box, the whole
# desktop while it plays, and the History window after that play (beside an
# earlier session of trufflo-sim, the program in virtual time). The program is driven by real pointer clicks
# (xdotool: Wine's windows are plain X windows here) and captured with the
# native trufflo-shot.
#
#   tools/scripts/win32-screenshots.sh [OUT_DIR]
#
# OUT_DIR defaults to build/win32-screenshots. Environment: TRUFFLO_WIN_BUILD
# (the cross build, default build/ci-windows), TRUFFLO_SHOT_BUILD (a native
# build with trufflo-shot, default build/shot; configured and built if needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$root/build/win32-screenshots}")
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_win32_screenshot_packages[@]}"

win=${TRUFFLO_WIN_BUILD:-build/ci-windows}
shotbuild=${TRUFFLO_SHOT_BUILD:-build/shot}
# shellcheck source=lib/common.sh
source tools/scripts/lib/common.sh
# shellcheck source=wine-env.sh
source tools/scripts/wine-env.sh
wine_configure "$win"
cmake --build "$win" -j "$(nproc)" --target trufflo_win32 standin_browser trufflo-sim
if [ ! -x "$shotbuild/tools/shot/trufflo-shot" ]; then
  cmake -S . -B "$shotbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRUFFLO_QT=OFF -DTRUFFLO_TESTS=OFF \
    -DTRUFFLO_BENCH=OFF >/dev/null
  cmake --build "$shotbuild" -j "$(nproc)" --target trufflo-shot
fi
shot_tool=$(realpath "$shotbuild/tools/shot/trufflo-shot")

# The Wine processes end with their prefix's wineserver (wine_env_stop).
work_start
# The programs' own logs are kept beside the pictures (the scratch folder
# goes at exit): what a run that lost a window did last.
keep_logs() {
  mkdir -p "$out/logs"
  cp "$work"/*.txt "$out/logs/" 2>/dev/null || true
}
at_exit keep_logs
at_exit wine_env_stop
wine_env_start "$root/$win/wineprefix-shots"
mkdir -p "$out"

# Wine's windows are found by their titles: the PID at hand is that of the
# `wine` command, and which Unix process owns the X windows of the Windows
# program it starts (and whether they carry its PID) is Wine's own affair.
main_title='Trufflo 2.4 - Vossa version'
window_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# geometry TITLE: "X Y W H" of the shown window titled TITLE, frame included
# (Wine draws the frames itself: its X window is the whole window).
geometry() {
  local wid
  wid=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  if [ -z "$wid" ]; then
    # Gone: the program's own log (--verbose) says what it did last.
    echo "no window titled \"$1\" is shown; the program's log ends:" >&2
    tail -n 20 "$work/trufflo.txt" >&2
    if kill -0 "$trufflo_pid" 2>/dev/null; then
      echo "(Trufflo.exe still runs)" >&2
    else
      echo "(Trufflo.exe has ended)" >&2
    fi
    return 1
  fi
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}
# shot NAME TITLE: the window titled TITLE with a margin of 8 pixels.
shot() {
  local x y w h
  read -r x y w h <<<"$(geometry "$2")"
  "$shot_tool" "$out/$1.png" --area "$x,$y,$w,$h" --margin 8
  echo "  $out/$1.png"
}
# click_client X Y: a real click at client point (X, Y) of the main window,
# whose client area is the skin's width (227) and ends at the lower frame.
client_height=328
click_client() {
  local x y w h border
  read -r x y w h <<<"$(geometry "$main_title")"
  border=$(((w - 227) / 2))
  xdotool mousemove $((x + border + $1)) $((y + h - border - client_height + $2)) click 1
  xdotool mousemove 1500 950  # out of the way, no hover look in the pictures
  sleep 0.7
}
# click_in TITLE X Y: a real click at (X, Y) of the window titled TITLE,
# frame included. Dialogs are closed this way, by their own buttons: an
# Escape sent to a dialog's X window goes to whichever window Wine holds the
# focus in, which now and then is still the main window, and Escape there
# closes the program (its log: "command 2", then "the main window ended").
click_in() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
  xdotool mousemove 1500 950
}
# menu_item TITLE_X ITEM_Y: opens the menu whose title lies TITLE_X pixels
# into the menu bar and clicks its item ITEM_Y pixels below the bar.
menu_item() {
  local x y w h border bar
  read -r x y w h <<<"$(geometry "$main_title")"
  border=$(((w - 227) / 2))
  bar=$((y + h - border - client_height - 10))
  xdotool mousemove $((x + border + $1)) "$bar" click 1
  sleep 0.5
  xdotool mousemove $((x + border + $1 + 20)) $((bar + $2)) click 1
  xdotool mousemove 1500 950
}

# The program beside its own settings file: quick pace, and not topmost, so
# that the browser started later is not covered where they meet.
cp "$win/frontend/win32/Trufflo.exe" "$win/frontend/win32/Zembrik.wav" "$work/"
cp "$win/tests/win32/standin_browser.exe" "$work/"
printf '[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nAlwaysOnTop:=0\r\n' >"$work/Zembrik.ini"
# An earlier session in the history beside it: 300 spins of trufflo-sim.exe
# (the program on a simulated desktop, in virtual time, about a minute).
cp "$win/standin/simrun/trufflo-sim.exe" "$work/"
if ! (cd "$work" && wine ./trufflo-sim.exe --spins 300 --seed 3 --history history.sqlite) >"$work/sim.txt" 2>&1; then
  cat "$work/sim.txt" >&2
  echo "trufflo-sim.exe could not write the history" >&2
  exit 1
fi
# Wine's own errors (a crash's report among them) go into the program's log.
(cd "$work" && WINEDEBUG=fixme-all exec wine ./Trufflo.exe --verbose) >"$work/trufflo.txt" 2>&1 &
trufflo_pid=$!
wait_for 30 window_shown "$main_title"
xdotool mousemove 1500 950
sleep 1.5  # the first heartbeat
shot win32-main-expanded "$main_title"

click_client 169 286  # Collapse
client_height=96
shot win32-main-collapsed "$main_title"
click_client 169 54  # Expand
client_height=328

menu_item 18 22  # Options > Program options
wait_for 10 window_shown "Program options"
sleep 0.5
shot win32-options "Program options"
click_in "Program options" 253 338  # Cancel
wait_for 10 not window_shown "Program options"

menu_item 100 22  # Help > About Trufflo
wait_for 10 window_shown "About Trufflo"
sleep 0.5
shot win32-about "About Trufflo"
click_in "About Trufflo" 310 42  # OK
wait_for 10 not window_shown "About Trufflo"

# The stand-in browser beside the program, then AutoPlay pressed with a real click.
(cd "$work" && exec wine ./standin_browser.exe --family chrome --at 260 20 --page 848 600 --speed 4 --seed 7) \
  >"$work/standin.txt" 2>&1 &
wait_for 30 window_shown "Grunzel - Vossa - Chromium"
sleep 3  # located by the heartbeat
click_client 169 250  # AutoPlay
sleep 15
shot win32-main-playing "$main_title"
"$shot_tool" "$out/win32-desktop-playing.png"
echo "  $out/win32-desktop-playing.png"

# AutoPlay stopped by the stop key; a click on the STATS strip opens the
# History window with the play just made current, then a Ctrl+click on the
# second row adds the simulated session to the selection and shows its curve.
xdotool key Pause
sleep 3
click_client 115 216  # the STATS strip's Tokens
wait_for 10 window_shown "Trufflo - History"
read -r hx hy _ _ <<<"$(geometry "Trufflo - History")"
xdotool mousemove $((hx + 150)) $((hy + 8)) click 1  # its title: in front of the browser
xdotool mousemove 1500 950
sleep 1
shot win32-history "Trufflo - History"
xdotool mousemove $((hx + 200)) $((hy + 313)) keydown ctrl click 1 keyup ctrl
xdotool mousemove 1500 950
sleep 1
shot win32-history-sessions "Trufflo - History"
