# shellcheck shell=bash
# The program's --report file, read by the scripts and the end-to-end tests
# that drive the real program. Sourced, not run.
#
#   REPORT=FILE   the file the program writes (set it before the calls)
#
# The program replaces the file whole every second; `snap` takes one copy,
# so that values read together come from one report. Polled with wait_for
# (lib/common.sh).

# snap: a fresh copy of the report.
snap() { cp "$REPORT" "$REPORT.snap" 2>/dev/null || true; }
# value KEY: KEY's value in the copy snap took last.
value() { sed -n "s/^$1=//p" "$REPORT.snap" 2>/dev/null; }
# has KEY OP VALUE: a fresh copy's KEY compared with test(1).
has() { snap; test "$(value "$1")" "$2" "$3" 2>/dev/null; }

# click_button KEY [X Y]: a real click (XTEST, through xdotool) on the middle
# of the program's button KEY, whose screen rectangle the report gives; the
# pointer then parked at X, Y (by default near the screen's bottom-right
# corner, away from the game and the buttons). The rectangle is taken once
# two reports a second apart agree on it: a window manager may still be
# placing the window when one is written, and on a busy machine the next
# report comes late.
click_button() {
  local x y w h place before="" tries=0
  snap
  place=$(value "$1")
  while [ "$place" != "$before" ] && [ $tries -lt 10 ]; do
    before=$place
    sleep 1.2
    snap
    place=$(value "$1")
    tries=$((tries + 1))
  done
  read -r x y w h <<<"$place"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool mousemove "${2:-1590}" "${3:-990}"
}

# trufflo_window PID: the main window of the program running as PID, found
# through the process (_NET_WM_PID) rather than its title. Of the process's
# shown windows it is the dialog-type one that is not transient for another
# of them: the program's dialogs are transient for the main window, and the
# simulated desktop's live view (--platform sim) is a normal window. Fails,
# saying so, when it is not shown.
trufflo_window() {
  local shown w props owner
  shown=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)
  for w in $shown; do
    props=$(xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE 2>/dev/null)
    [[ $props == *'= _NET_WM_WINDOW_TYPE_DIALOG'* ]] || continue
    owner=$(sed -n 's/^WM_TRANSIENT_FOR(WINDOW): window id # //p' <<<"$props")
    [ -n "$owner" ] && grep -qx "$((owner))" <<<"$shown" && continue
    echo "$w"
    return 0
  done
  echo "trufflo_window: process $1 shows no main window" >&2
  return 1
}
