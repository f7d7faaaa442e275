#!/usr/bin/env bash
# The real program on a virtual display, playing the stand-in game on its
# simulated desktop: AutoPlay pressed by a real click on its button, at least
# SPINS spins that the game's own log confirms, and status fields equal to the
# game's record. The program is closed the way a user closes it.
#
#   qt_sim_autoplay.sh TRUFFLO_BINARY [SPINS]
set -euo pipefail
binary=$1
spins=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tools/scripts/lib/common.sh
source "$here/../../tools/scripts/lib/common.sh"
# shellcheck source=../../tools/scripts/virtual-desktop.sh
source "$here/../../tools/scripts/virtual-desktop.sh"
# shellcheck source=../../tools/scripts/report.sh
source "$here/../../tools/scripts/report.sh"

work_start
at_exit vd_stop
REPORT=$work/report.txt

fail() {
  echo "FAIL: $*" >&2
  echo "--- report" >&2
  cat "$REPORT.snap" >&2 2>/dev/null || true
  echo "--- program output" >&2
  cat "$work/out.txt" >&2 2>/dev/null || true
  exit 1
}

# app_alive: the program still runs.
app_alive() { kill -0 "$app_pid" 2>/dev/null; }

vd_start --wm
# The program beside its own settings file, at the quickest pace.
cp "$binary" "$work/trufflo"
printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$work/Zembrik.ini"
(cd "$work" && exec ./trufflo --platform sim --seed 7 --verbose --report "$REPORT") >"$work/out.txt" 2>&1 &
app_pid=$!
track "$app_pid"

wait_for 30 has autoplay_button != "" || fail "the main window did not show"
wait_for 10 has status0 = "Monitoring game..." || fail "the game was not found: $(value status0)"
[ "$(value autoplay)" = 0 ] || fail "AutoPlay on before the click"

# A real click, through the X server's input, on the middle of the button.
click_button autoplay_button
wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"

wait_for 400 has game_spins_pressed -ge "$spins" || fail "fewer than $spins spins in time"
# The fields show what the game's own numbers give at the same readings.
[ "$(value status2)" = "Spins: $(value record_spins)" ] || fail "spins differ from the game's record"
[ "$(value status3)" = "Best: $(value record_best)" ] || fail "best differs from the game's record"
[ "$(value status4)" = "Tokens: $(value record_tokens)" ] || fail "tokens differ from the game's record"
[ "$(value record_spins)" -ge $((spins - 1)) ] || fail "the record counts too few spins"

# Closed from its window manager's close command, it ends by itself.
wid=$(trufflo_window "$app_pid")
vd_activate "$wid" || fail "could not bring window $wid to the front"
xdotool key alt+F4
wait_for 10 not app_alive || fail "the program did not end when closed"
wait "$app_pid" || fail "the program ended with an error"
untrack "$app_pid"
echo "PASS: $(value game_spins_pressed) spins pressed; $(value status2), $(value status3), $(value status4)"
