#!/usr/bin/env bash
# Runs Trufflo beside the stand-in game. The main window does not exist yet:
# for now this builds everything and draws what there is to see, the stand-in
# game's screens and the program's skin with its buttons, as PNG pictures.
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
echo "Pictures of the stand-in game's screens: $out/game"
echo "The program's window (skin and buttons):  $out/art"
echo "The main window is not built yet; once it is, this command starts Trufflo beside the stand-in game."
