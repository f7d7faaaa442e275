#!/usr/bin/env bash
# The program against real browsers at every display scale it plays at:
# AutoPlay (tests/e2e/browser_autoplay.sh) in Chromium and Firefox ESR at
# scales 1.25, 1.5, 1.75 and 2, with the page's canvas in both drawing modes
# (page and device), one run after another; one table line per run (see
# tests/e2e/browser_scaled.sh). Exits 1 when any run failed. Not part of the
# test run: 16 runs of some minutes each.
# Usage: tools/scripts/browser-scales.sh [BUILD_DIR] [--spins N]   (default build, 30 spins)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
spins=30
while [ $# -gt 0 ]; do
  case $1 in
    --spins) spins=$2; shift 2 ;;
    *) echo "usage: tools/scripts/browser-scales.sh [BUILD_DIR] [--spins N]" >&2; exit 2 ;;
  esac
done
for bin in frontend/qt/trufflo standin/server/grunzel-server tools/shot/trufflo-shot; do
  [ -x "$build/$bin" ] || { echo "no $build/$bin: build it first" >&2; exit 2; }
done
exec bash tests/e2e/browser_scaled.sh --browsers chromium,firefox --scales 1.25,1.5,1.75,2.0 \
  --canvases page,device --spins "$spins" --timeout 1500 --trufflo "$build/frontend/qt/trufflo" \
  --server "$build/standin/server/grunzel-server" --shot "$build/tools/shot/trufflo-shot" \
  --shots "$build/e2e-screenshots/scales"
