#!/usr/bin/env bash
# Which desktop the real program plays, whatever display its own window is
# on: the X display it can reach, and never the simulated demo unasked.
#   1. No X display at all (a Wayland session without Xwayland): the program
#      refuses to start, says what is missing and what to do, shows no demo.
#   2. An X display, with the program's window on another Qt platform (as
#      with Qt's Wayland plugin; offscreen stands in for it here): the X11
#      backend is chosen.
#   3. An X display and no Qt platform chosen: the window goes on X (xcb),
#      where the backend knows it and its buttons have places on the screen.
#
#   platform_choice.sh TRUFFLO_BINARY
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tools/scripts/lib/common.sh
source "$here/../../tools/scripts/lib/common.sh"
# shellcheck source=../../tools/scripts/virtual-desktop.sh
source "$here/../../tools/scripts/virtual-desktop.sh"

work_start
at_exit vd_stop

fail() {
  echo "FAIL: $*" >&2
  echo "--- program output" >&2
  cat "$work/out.txt" >&2 2>/dev/null || true
  exit 1
}

cp "$binary" "$work/trufflo"

echo "--- no X display"
status=0
(cd "$work" && env -u DISPLAY WAYLAND_DISPLAY=wayland-none QT_QPA_PLATFORM=offscreen \
  timeout 30 ./trufflo --verbose) >"$work/out.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "exit status $status, not 2 (refused)"
grep -q "DISPLAY is not set" "$work/out.txt" || fail "the refusal does not say what is missing"
grep -q "Xwayland" "$work/out.txt" || fail "the refusal does not say what to do"
if grep -q "platform sim chosen" "$work/out.txt"; then fail "the demo was started"; fi
echo "refused: $(grep -m1 'trufflo:' "$work/out.txt" | cut -c1-120)..."

# shellcheck disable=SC2119  # vd_start's options are its own, not the caller's
vd_start
echo "--- an X display, the window on another Qt platform"
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 60 ./trufflo --verbose --snapshot "$work/shot.png" --after 1500) \
  >"$work/out.txt" 2>&1 || fail "did not run"
grep -q "platform x11 chosen (its window on offscreen)" "$work/out.txt" || fail "the X11 backend was not chosen"

echo "--- an X display, no Qt platform chosen"
(cd "$work" && env -u QT_QPA_PLATFORM timeout 60 ./trufflo --verbose --snapshot "$work/shot.png" --after 1500) >"$work/out.txt" 2>&1 || fail "did not run"
grep -q "platform x11 chosen (its window on xcb)" "$work/out.txt" || fail "the window is not an X window"
echo "PASS"
