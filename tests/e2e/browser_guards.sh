#!/usr/bin/env bash
# The program's safety rules on a real desktop, with a real browser: it never
# clicks what it did not see, and the user can always stop it. One session,
# the cases in this order (each may be left out with --cases):
#   autoplay  started with --autoplay beside a browser at 110 % zoom, the
#             program resets the zoom, locates the game and starts AutoPlay
#             by itself: no button is clicked;
#   small     a browser window of 760 x 560, smaller than the game's page,
#             made so before the program finds it: the program enlarges it
#             and plays;
#   hand      the user moves the mouse off the game (every 100 to 300 ms,
#             for about 10 s) while AutoPlay plays, also between the
#             program's move and its press: no press lands elsewhere, the
#             program's log says it refused a click, AutoPlay pauses ("Paused:
#             mouse in use") while the user moves and goes on once the
#             pointer rests;
#   hotkey    the browser in front, the program's window not focused: the
#             Pause key stops AutoPlay, which then stays off;
#   server    the game's server killed in mid-play: AutoPlay stops within
#             10 s, after at most 10 more clicks, saying "Game not
#             responding". Last: it ends the game.
# Throughout, not one click of the program may hit nothing on the game.
#
#   browser_guards.sh --browser chromium --trufflo BIN --server BIN --shot BIN
#                     [--shots DIR] [--cases autoplay,small,hand,hotkey,server]
set -euo pipefail
cases=autoplay,small,hand,hotkey,server
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --cases) cases=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
# shellcheck source=browser_session.sh
source "$(dirname "$0")/browser_session.sh"
session_options "${args[@]}"
shots=${shots:+$shots/guards}

# wanted CASE: CASE is to run.
wanted() { [[ ,$cases, == *,$1,* ]]; }
# status_is TEXT: one of the program's status fields reads TEXT.
status_is() { snap; grep -qxF "$1" <(sed -n 's/^status[0-9]*=//p' "$REPORT.snap"); }
# geometry WINDOW: its width and height, as "W H".
geometry() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "$WIDTH $HEIGHT"
}
# holds_the_page: the browser's window is as large as the game's page (848 x
# 600) or larger.
holds_the_page() {
  local w h
  read -r w h <<<"$(geometry "$bw")"
  [ "$w" -ge 848 ] && [ "$h" -ge 600 ]
}
# clicks_beyond N: the game has seen more than N clicks.
clicks_beyond() { record_at_least clicks $(($1 + 1)); }
# game_in_front: the browser showing the game is the active window.
game_in_front() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$bw" ]; }
# playing: AutoPlay is on and the game sees its clicks; started by a click on
# the button when it is off.
playing() {
  if ! has autoplay = 1; then
    click_button autoplay_button
    wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"
  fi
  local c
  c=$(record clicks)
  wait_for 30 clicks_beyond "$c" || fail "$1: AutoPlay clicks nothing"
}
# program_clicks_since LINE: the clicks the program's log reports after its
# first LINE lines (the log has no times: the line count marks the moment).
program_clicks_since() {
  tail -n +$(($1 + 1)) "$work/trufflo.out" | grep -cE '^trufflo \[input\] (double )?click at ' || true
}

trufflo_args=(--verbose)
wanted autoplay && trufflo_args+=(--autoplay)
session_before_program() {
  wanted small || return 0
  # A window too small for the game's page, before the program looks at it.
  xdotool windowsize "$bw" 760 560
  wait_for 10 test "$(geometry "$bw")" = "760 560" || fail "the browser window is $(geometry "$bw"), not 760 x 560"
  shot small
}
session_start
ran=()

if wanted autoplay; then
  wait_for 20 has autoplay = 1 || fail "--autoplay: AutoPlay did not start once the game was located"
  wait_for 60 record_at_least spinsPressed 1 || fail "--autoplay: no spin was pressed"
  no_click_hit_nothing
  ran+=(autoplay)
fi

if wanted small; then
  wait_for 20 holds_the_page || fail "the browser window was left at $(geometry "$bw"), smaller than the game's page"
  playing "enlarged browser"
  pressed=$(record spinsPressed)
  wait_for 60 record_at_least spinsPressed $((pressed + 3)) || fail "the enlarged browser's game is not played"
  no_click_hit_nothing
  shot enlarged
  ran+=(small)
fi

if wanted hand; then
  playing "before the user's moves"
  # Off the game: the desktop below the browser window, left of the program's.
  eval "$(xdotool getwindowgeometry --shell "$bw" | grep -E '^(Y|HEIGHT)=')"
  top=$((Y + HEIGHT + 40))
  [ $((top + 20)) -le 950 ] || fail "no room for the user's moves below the browser (its bottom at $((Y + HEIGHT)))"
  refused=0
  for burst in 1 2 3; do
    python3 "$here/user_hand.py" 10 60 "$top" 1000 950 >"$work/hand.out" 2>&1 &
    hand=$!
    track "$hand"
    paused_at=
    while kill -0 "$hand" 2>/dev/null; do
      [ -z "$paused_at" ] && status_is "Paused: mouse in use" && paused_at=$(record clicks)
      sleep 0.3
    done
    wait "$hand" || fail "the user's hand: $(cat "$work/hand.out")"
    untrack "$hand"
    [ -n "$paused_at" ] || fail "burst $burst: AutoPlay did not pause while the user moved the mouse ($(cat "$work/hand.out"))"
    # An action under way when it paused may still end.
    [ "$(record clicks)" -le $((paused_at + 2)) ] ||
      fail "burst $burst: the game was clicked $(($(record clicks) - paused_at)) times while AutoPlay was paused"
    no_click_hit_nothing
    # The pointer at rest: AutoPlay goes on.
    wait_for 30 not status_is "Paused: mouse in use" || fail "burst $burst: AutoPlay stayed paused with the mouse at rest"
    has autoplay = 1 || fail "burst $burst: AutoPlay stopped instead of pausing"
    c=$(record clicks)
    wait_for 30 clicks_beyond "$c" || fail "burst $burst: AutoPlay did not go on playing after the user stopped"
    # A move between the program's move and its press is a matter of
    # timing: each burst gives it many chances.
    if grep -q 'click refused: the user moved the pointer' "$work/trufflo.out"; then
      refused=$burst
      break
    fi
  done
  [ "$refused" -gt 0 ] || fail "three bursts of moves, and the program's log has no \"click refused: the user moved the pointer\""
  no_click_hit_nothing
  ran+=("hand ($refused bursts)")
fi

if wanted hotkey; then
  playing "before the stop key"
  # The program's window moved onto the browser's edge (clear of the game's
  # page), and the user in the browser, raised over it: the program's window
  # has no focus and may be covered.
  tw=$(trufflo_window "$trufflo_pid")
  xdotool windowmove "$tw" 900 100
  vd_activate "$bw" || fail "could not bring window $bw to the front"
  xdotool windowraise "$bw"
  [ "$(xdotool getactivewindow)" != "$tw" ] || fail "the program's window has the focus"
  shot hotkey
  xdotool key Pause
  wait_for 5 has autoplay = 0 || fail "the Pause key did not stop AutoPlay"
  sleep 2  # an action under way may still end
  c=$(record clicks)
  sleep 5
  [ "$(record clicks)" = "$c" ] || fail "the game was clicked after the Pause key stopped AutoPlay"
  has autoplay = 0 || fail "AutoPlay started again after the Pause key"
  no_click_hit_nothing
  xdotool windowmove "$tw" 1200 100
  sleep 2  # the report has the buttons' new places within a second
  ran+=(hotkey)
fi

if wanted server; then
  playing "before the server ended"
  no_click_hit_nothing  # the last look at the game's record
  total=$(record clicks)
  lines=$(wc -l <"$work/trufflo.out")
  kill "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null || true
  untrack "$SERVER_PID"
  # 10 s, and the second the report may lag.
  wait_for 11 has autoplay = 0 || fail "AutoPlay went on for 10 s after the game's server ended"
  after=$(program_clicks_since "$lines")
  [ "$after" -le 10 ] || fail "$after clicks after the game's server ended"
  wait_for 5 status_is "Game not responding" || fail "no \"Game not responding\" after the server ended: $(value status0)"
  trufflo_alive || fail "the program ended with the server"
  shot not-responding
  ran+=("server ($after clicks after the kill)")
fi

[ -n "${total:-}" ] || total=$(record clicks)
echo "PASS ($browser): ${ran[*]}; $total clicks, 0 on nothing"
