#!/usr/bin/env bash
# The whole system on a real X server: the stand-in game served on loopback,
# shown in a real browser started at 110 % zoom, and the real program, which
# finds the browser, resets its zoom, locates the game and plays it through
# the X server's input. Checks: AutoPlay pressed by a real click plays at
# least SPINS spins and CLICKS clicks that the server's log confirms, with
# Spins, Best and Tokens equal to the server's record; Show Hint clicks
# nothing and Play Hint plays one move; closing the browser gives "Game Not
# Found"; and not one click of the program hit nothing (a click on a picture
# the browser had not yet drawn, or no longer showed).
#
#   browser_autoplay.sh --browser chromium|firefox --trufflo BIN --server BIN
#                       --shot BIN [--spins N] [--clicks N] [--shots DIR]
#                       [--wm openbox|fluxbox] [--scale F] [--canvas page|device]
#
# Its last line is the run's figures (see session_result).
set -euo pipefail
# shellcheck source=browser_session.sh
source "$(dirname "$0")/browser_session.sh"
session_options "$@"
session_start

click_button autoplay_button
wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"
# played_enough: the server has seen the spins and the clicks asked for.
played_enough() { record_at_least spinsPressed "$spins" && record_at_least clicks "$clicks"; }
wait_for 780 played_enough || fail "fewer than $spins spins or $clicks clicks: $(record spinsPressed) spins, $(record clicks) clicks"
no_click_hit_nothing
shot playing
# The user stops AutoPlay in the middle of a spin, once the program has seen
# the reels turn. The click puts the program's window in front, and the
# program counts a spin only when it saw it start with the game in front:
# a spin pressed just before the stop, and over before the user goes back to
# the browser, would be left out by the program's own rule.
pressed=$(record spinsPressed)
wait_for 30 record_at_least spinsPressed $((pressed + 1)) || fail "AutoPlay pressed no further spin"
sleep 1
click_button autoplay_button
vd_activate "$bw" || fail "could not bring window $bw to the front"
wait_for 20 has autoplay = 0 || fail "the second click did not stop AutoPlay"
# Let the last spin end and the heartbeat read it, then compare.
sleep 5
statistics_equal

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
{ vd_activate "$bw" && xdotool key alt+F4; } || kill "$browser_pid"
wait_for 15 has status0 = "Game Not Found" || fail "no \"Game Not Found\" after the browser closed: $(value status0)"
shot closed
no_click_hit_nothing
echo "PASS ($browser): $(record spinsPressed) spins pressed, $(record clicks) clicks, $(record clicksOnNothing) on nothing;" \
  "$(value status2) $(value status3) $(value status4)"
session_result
