#!/usr/bin/env bash
# browser_autoplay.sh at display scales: one run for each browser, scale and
# canvas mode, one after another (each on its own desktop, stopped before
# the next starts), and one line of figures for each run:
#
#   browser  scale  canvas  spins  clicks  on-nothing  equal  PASS|FAIL
#
# (equal: the program's status fields equalled the server's record; "-"
# when the run ended before they were compared). Fails when any run failed;
# a failed run's own output is shown above the table.
#
#   browser_scaled.sh --browsers chromium[,firefox] --scales F[,F...]
#                     [--canvases page[,device]] --trufflo BIN --server BIN
#                     --shot BIN [--spins N] [--shots DIR] [--timeout SECONDS]
#
# --timeout bounds each run (default 900 s): a run that hangs costs its
# own line, not the others.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
browsers='' scales='' canvases=page spins=10 timeout=900 pass=()
while [ $# -gt 0 ]; do
  case $1 in
    --browsers) browsers=$2 ;;
    --scales) scales=$2 ;;
    --canvases) canvases=$2 ;;
    --spins) spins=$2 ;;
    --timeout) timeout=$2 ;;
    --trufflo | --server | --shot | --shots) pass+=("$1" "$2") ;;
    *) echo "browser_scaled.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -z "$browsers" ] || [ -z "$scales" ]; then
  echo "browser_scaled.sh: --browsers and --scales are needed" >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
table=() failed=0
IFS=, read -ra browser_list <<<"$browsers"
IFS=, read -ra scale_list <<<"$scales"
IFS=, read -ra canvas_list <<<"$canvases"
for browser in "${browser_list[@]}"; do
  for scale in "${scale_list[@]}"; do
    for canvas in "${canvas_list[@]}"; do
      echo "--- $browser at scale $scale, canvas $canvas"
      verdict=PASS
      timeout --kill-after=30 "$timeout" bash "$here/browser_autoplay.sh" --browser "$browser" --scale "$scale" \
        --canvas "$canvas" --spins "$spins" "${pass[@]}" >"$log" 2>&1 || verdict=FAIL
      if [ $verdict = FAIL ]; then
        failed=1
        cat "$log"
      else
        grep '^PASS' "$log" || true
      fi
      # The run's figures, or dashes where it left none.
      spins_played=- clicks=- nothing=- equal=-
      line=$(grep '^result: ' "$log" | tail -n 1 || true)
      for field in $line; do
        case $field in
          spins=*) spins_played=${field#*=} ;;
          clicks=*) clicks=${field#*=} ;;
          nothing=*) nothing=${field#*=} ;;
          equal=*) equal=${field#*=} ;;
        esac
      done
      table+=("$(printf '%-9s %-6s %-7s %6s %7s %11s %6s  %s' "$browser" "$scale" "$canvas" "$spins_played" "$clicks" \
        "$nothing" "$equal" "$verdict")")
    done
  done
done
printf '%-9s %-6s %-7s %6s %7s %11s %6s  %s\n' browser scale canvas spins clicks on-nothing equal result
printf '%s\n' "${table[@]}"
exit $failed
