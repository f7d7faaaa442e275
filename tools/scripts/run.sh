#!/usr/bin/env bash
# Runs Trufflo beside the stand-in game. Until the main window exists this
# builds the project and says what the run command will start.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUFFLO_TESTS=OFF -DTRUFFLO_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"
echo "Built. The main window is not there yet: this command will start Trufflo beside the stand-in"
echo "Grunzel game (in a browser on a virtual display where no desktop is at hand)."
