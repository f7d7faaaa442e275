#!/usr/bin/env bash
# What the user and the desktop do to a running AutoPlay, with a real
# browser on a real X server. Each fault must leave the program running with
# the status its play rules give:
#   - the user moves the mouse: AutoPlay goes on, and the pointer rests where
#     the user left it;
#   - the user holds the button: nothing is clicked while it is held; moving
#     by more than 15 pixels between ticks restarts the 3 s; holding still
#     for 3 s stops AutoPlay;
#   - another window covers the game: the game is brought back to the front
#     after the grace period and AutoPlay goes on; without AutoPlay the
#     covered game is searched for ("Searching for game area") and found
#     again when uncovered;
#   - a second browser window on top: the same, the game's browser stays the
#     game window;
#   - the browser minimised, then closed, in mid-play: AutoPlay stops and the
#     status says "Game Not Found"; the minimised browser restored is found
#     again.
# Finally the program, closed by the user, ends by itself. With --no-shm all
# of it runs on an X server that refuses shared memory, so the program reads
# the screen through the plain protocol.
#
#   browser_faults.sh --browser chromium|firefox --trufflo BIN --server BIN
#                     --shot BIN [--shots DIR] [--no-shm]
set -euo pipefail
# shellcheck source=browser_session.sh
source "$(dirname "$0")/browser_session.sh"
session_options "$@"
session_start
shots=${shots:+$shots/faults}
[ -n "$shots" ] && mkdir -p "$shots"

# pointer_at X Y: the pointer is there now.
pointer_at() {
  # shellcheck disable=SC2034  # all four are set by the eval: kept local
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ]
}
# clicks_beyond N: the game has seen more than N clicks.
clicks_beyond() { record_at_least clicks $(($1 + 1)); }
# game_in_front: the browser showing the game is the active window.
game_in_front() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$bw" ]; }
# browser_windows_at_least N: N or more browser windows are shown.
browser_windows_at_least() { [ "$(xdotool search --onlyvisible --class "$BROWSER_CLASS" | wc -l)" -ge "$1" ]; }
# autoplay_on: starts AutoPlay by a click on its button and waits until it plays.
autoplay_on() {
  click_button autoplay_button
  wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"
  local c
  c=$(record clicks)
  wait_for 20 clicks_beyond "$c" || fail "AutoPlay clicks nothing"
}
playing_on() {
  has autoplay = 1 || fail "$1: AutoPlay stopped"
  local c
  c=$(record clicks)
  wait_for 20 clicks_beyond $((c + 2)) || fail "$1: AutoPlay does not go on playing"
  trufflo_alive || fail "$1: the program ended"
}

# --- The user moves the mouse while AutoPlay plays.
autoplay_on
for p in "1000 850" "1040 870" "1100 900" "1020 880"; do
  # shellcheck disable=SC2086
  xdotool mousemove $p
  sleep 0.4
done
playing_on "mouse moved"
# A click takes the pointer's place when it starts and puts it back there
# when it ends, so a move that falls inside one (30 ms of every 300) is
# undone, as it would be for a real mouse: the user then moves again.
for try in 1 2 3; do
  xdotool mousemove 1020 880
  wait_for 3 pointer_at 1020 880 2>/dev/null && break
  [ "$try" = 3 ] && fail "the pointer was not put back where the user left it"
done

# --- The user holds the button on the desktop, moving it now and then.
# One xdotool process holds it through the whole gesture: the server lets an
# XTEST button go when the client that pressed it leaves. The gesture: moves
# of 30 px every 0.6 s for 10 s (each restarts the 3 s), then 10 s still.
# The checks below fall well inside each phase, so that a slow machine (the
# test's own tools take their time to start) cannot move one into the next.
hold_gesture() {
  local moves=() x
  for x in $(seq 1050 30 1530); do moves+=(sleep 0.6 mousemove "$x" 880); done
  xdotool mousemove 1020 880 mousedown 1 "${moves[@]}" sleep 10 mouseup 1 &
  holder=$!
  track "$holder"
}
# The program's own clicks go through the same XTEST device: a press that
# falls into one of them is let go by its release. The user then presses again.
for try in 1 2 3; do
  hold_gesture
  sleep 0.3
  python3 "$here/button_held.py" 1 && break
  kill "$holder" 2>/dev/null || true
  xdotool mouseup 1
  [ "$try" = 3 ] && fail "the button could not be held"
  sleep 1
done
sleep 1.2  # an action under way when the button went down may still end
held=$(record clicks)
sleep 5  # more than 3 s of moves; they go on to 10 s after the press
python3 "$here/button_held.py" 1 || fail "the user's button was let go by something else"
has autoplay = 1 || fail "AutoPlay stopped though the held button moved more than 15 px"
[ "$(record clicks)" = "$held" ] || fail "the game was clicked while the user held the button"
# Held still once the moves end: 3 s later AutoPlay stops.
wait_for 14 has autoplay = 0 || fail "holding the button for 3 s did not stop AutoPlay"
[ "$(record clicks)" = "$held" ] || fail "the game was clicked while the user held the button"
wait "$holder" || true
wait_for 5 has status0 = "Monitoring game..." || fail "after the hold: $(value status0)"
shot held

# --- Another window covers the game in mid-play.
autoplay_on
xlogo -geometry 900x720+20+20 &
cover=$!
track "$cover"
# The window manager may keep a new window from taking the focus; the user
# then clicks it, which activates it.
wait_for 10 xdotool search --onlyvisible --class XLogo >/dev/null || fail "no covering window"
cw=$(xdotool search --onlyvisible --class XLogo | head -n 1)
vd_activate "$cw" || fail "could not bring window $cw to the front"
shot covered
# The grace of about 3 s, then the game comes back to the front.
wait_for 10 game_in_front || fail "the covered game was not brought back to the front"
playing_on "covered"
# Without AutoPlay nothing brings it back: the covered game is searched for.
click_button autoplay_button
wait_for 10 has autoplay = 0 || fail "the click did not stop AutoPlay"
vd_activate "$cw" || fail "could not bring window $cw to the front"
wait_for 10 has status0 = "Searching for game area" || fail "covered while monitoring: $(value status0)"
vd_activate "$bw" || fail "could not bring window $bw to the front"
wait_for 10 has status0 = "Monitoring game..." || fail "uncovered while monitoring: $(value status0)"
kill "$cover"

# --- A second browser window on top of the game, in mid-play.
autoplay_on
start_browser "$browser" "data:text/html,<title>Other page</title><h1>Another page</h1>" "$work/profile2" 10,10 900,720
track "$BROWSER_PID"
second=$BROWSER_PID
wait_for 60 browser_windows_at_least 2 || fail "no second browser window"
sw=$(xdotool search --onlyvisible --class "$BROWSER_CLASS" | grep -vx "$bw" | tail -n 1)
vd_activate "$sw" || fail "could not bring window $sw to the front"
shot second-browser
wait_for 10 game_in_front || fail "the game's browser was not brought back in front of the second one"
playing_on "second browser window"
kill "$second"
wait "$second" 2>/dev/null || true

# --- The browser minimised in mid-play, then restored.
xdotool windowminimize --sync "$bw"
wait_for 10 has autoplay = 0 || fail "AutoPlay goes on with the game minimised"
wait_for 10 has status0 = "Game Not Found" || fail "minimised: $(value status0)"
trufflo_alive || fail "the program ended when the game was minimised"
shot minimised
vd_activate "$bw" || fail "could not bring window $bw to the front"
wait_for 20 has status0 = "Monitoring game..." || fail "restored: $(value status0)"

# --- The browser closed in mid-play.
autoplay_on
{ vd_activate "$bw" && xdotool key alt+F4; } || kill "$browser_pid"
wait_for 10 has autoplay = 0 || fail "AutoPlay goes on with the browser closed"
wait_for 10 has status0 = "Game Not Found" || fail "closed: $(value status0)"
trufflo_alive || fail "the program ended when the browser closed"
shot closed

# The user closes the program: it ends by itself, without an error.
tw=$(trufflo_window "$trufflo_pid")
vd_activate "$tw" || fail "could not bring window $tw to the front"
xdotool key alt+F4
wait_for 10 not trufflo_alive || fail "the program did not end when closed"
wait "$trufflo_pid" || fail "the program ended with an error"
untrack "$trufflo_pid"
no_click_hit_nothing
echo "PASS ($browser): every fault left the program running with the right status; $(record clicks) clicks in all, $(record clicksOnNothing) on nothing"
