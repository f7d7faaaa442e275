# The program's --report file, read by the scripts and the end-to-end tests
# that drive the real program. Sourced, not run.
#
#   REPORT=FILE   the file the program writes (set it before the calls)
#
# The program replaces the file whole every second; `snap` takes one copy,
# so that values read together come from one report.

# snap: a fresh copy of the report.
snap() { cp "$REPORT" "$REPORT.snap" 2>/dev/null || true; }
# value KEY: KEY's value in the copy snap took last.
value() { sed -n "s/^$1=//p" "$REPORT.snap" 2>/dev/null; }
# has KEY OP VALUE: a fresh copy's KEY compared with test(1).
has() { snap; test "$(value "$1")" "$2" "$3" 2>/dev/null; }

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds; fails (and
# says what it waited for) after SECONDS.
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    if [ $SECONDS -ge $end ]; then
      echo "timed out waiting for: $*" >&2
      return 1
    fi
    sleep 0.5
  done
}

# click_button KEY [X Y]: a real click (XTEST, through xdotool) on the middle
# of the program's button KEY, whose screen rectangle the report gives; the
# pointer then parked at X, Y (by default near the screen's bottom-right
# corner, away from the game and the buttons).
click_button() {
  local x y w h
  snap
  read -r x y w h <<<"$(value "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool mousemove "${2:-1590}" "${3:-990}"
}
