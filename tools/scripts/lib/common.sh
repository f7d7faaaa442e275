# shellcheck shell=bash
# What the run, screenshot and test scripts share: a scratch folder, the
# processes they start (all stopped by one trap on exit), a bounded wait, and
# the stand-in game server. Sourced, not run.
#
#   work_start                 sets work (a fresh scratch folder) and puts in
#                              the EXIT trap that cleans up after the script
#   track PID...               processes the trap stops (and reaps)
#   untrack PID                one that has ended and been reaped already
#   at_exit COMMAND...         more for the trap, run after the processes end
#   wait_for SECONDS COMMAND...  polls COMMAND until it succeeds
#   not COMMAND...             succeeds when COMMAND fails (to wait for that)
#   start_server BIN ARGS...   grunzel-server on a free port; sets base and
#                              SERVER_PID
#
# The trap stops the tracked processes by PID (never by name: other runs may
# share the machine), runs the at_exit commands newest first, then removes
# the scratch folder.

work=
pids=()
exit_commands=()

work_start() {
  work=$(mktemp -d)
  trap work_cleanup EXIT
}

track() { pids+=("$@"); }

untrack() {
  local kept=() p
  for p in "${pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pids=("${kept[@]}")
}

at_exit() { exit_commands+=("$*"); }

work_cleanup() {
  local p i
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
  for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do eval "${exit_commands[$i]}" || true; done
  exit_commands=()
  [ -z "$work" ] || rm -rf "$work"
}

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

# not COMMAND...: COMMAND's status inverted, for wait_for.
not() { ! "$@"; }

# start_server BIN ARGS...: grunzel-server (BIN) on a port it picks itself,
# its output in $work/server.out; returns once its first line names the
# port, and sets base to the address ("http://127.0.0.1:PORT") and
# SERVER_PID. Fails, with the server's output, when no such line comes
# within 10 s.
start_server() {
  # A server started before in this script left its line in the file: gone
  # first, or the wait could read the old port before the new server has
  # opened (and emptied) the file.
  rm -f "$work/server.out"
  "$@" --port 0 >"$work/server.out" 2>&1 &
  # shellcheck disable=SC2034  # SERVER_PID is for the caller
  SERVER_PID=$!
  track "$SERVER_PID"
  # (-s: the file may not be there yet, until the background shell opens it.)
  if ! wait_for 10 grep -qs '^listening on' "$work/server.out"; then
    echo "the stand-in server did not start:" >&2
    cat "$work/server.out" >&2
    return 1
  fi
  # shellcheck disable=SC2034  # base is for the caller
  base="http://$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)"
}
