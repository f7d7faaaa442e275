#!/usr/bin/env bash
# Runs Trufflo beside the stand-in game. The desktop window comes with the
# frontend; until then this plays the stand-in on the simulated desktop in
# virtual time (trufflo-sim), with pictures of the screen as it plays, and
# draws the stand-in game's screens and the program's skin as PNG pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUFFLO_TESTS=OFF -DTRUFFLO_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"
out=build/run/preview
rm -rf "$out"
mkdir -p "$out/game" "$out/art"
build/run/tools/preview/grunzel_preview "$out/game" >/dev/null
art_scratch=$(mktemp -d)
build/run/tools/art/trufflo_art "$art_scratch" --preview "$out/art" >/dev/null
rm -rf "$art_scratch"
mkdir -p "$out/play"
build/run/tools/sim/trufflo-sim --spins 300 --log 25 --png "$out/play" --png-every 100 "$@"
echo "Pictures of the stand-in game's screens: $out/game"
echo "The program's window (skin and buttons):  $out/art"
echo "The simulated screen while Trufflo plays: $out/play"
