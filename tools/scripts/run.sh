#!/usr/bin/env bash
# Runs Trufflo beside the stand-in game (no real game is at hand here): the
# program on a simulated desktop whose browser shows the stand-in, with a
# second window that shows that desktop live. Without a display it plays
# for a minute on Qt's off-screen platform and writes what it shows into
# build/run/out: a picture of the window, the simulated screen while the
# program plays (trufflo-sim) and the statistics.
# Usage: tools/scripts/run.sh [--seed S]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUFFLO_TESTS=OFF -DTRUFFLO_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting Trufflo on the simulated desktop (close its window to end)."
  exec build/run/frontend/qt/trufflo --platform sim "$@"
fi

out=build/run/out
rm -rf "$out"
mkdir -p "$out/play" "$out/game" "$out/art"
echo "No display: Trufflo plays on the off-screen platform for a minute."
QT_QPA_PLATFORM=offscreen build/run/frontend/qt/trufflo --platform sim --autoplay \
  --snapshot "$out/trufflo_window.png" --after 60000 "$@" 2>/dev/null
build/run/tools/sim/trufflo-sim --spins 300 --log 25 --png "$out/play" --png-every 100 "$@" | tee "$out/statistics.txt"
build/run/tools/preview/grunzel_preview "$out/game" >/dev/null
art_scratch=$(mktemp -d)
build/run/tools/art/trufflo_art "$art_scratch" --preview "$out/art" >/dev/null
rm -rf "$art_scratch"
echo "The program's window after a minute of play: $out/trufflo_window.png"
echo "The simulated screen every 100 spins:        $out/play"
echo "Statistics and a log of the first plays:     $out/statistics.txt"
echo "The stand-in game's screens, the skin:       $out/game, $out/art"
