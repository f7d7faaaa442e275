#!/usr/bin/env bash
# Measures how Chromium and Firefox ESR draw the stand-in game's page on a
# scaled display (see scale_measure.py), on a 3840 x 2160 virtual desktop of
# its own. Not part of the test run: it starts each browser once per scale.
# Usage: tools/scripts/scale-measure.sh [BUILD_DIR] [scale_measure.py options]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}" "${trufflo_browser_check_packages[@]}"
# shellcheck source=virtual-desktop.sh
source tools/scripts/virtual-desktop.sh

build=${1:-build}
shift || true
[ -x "$build/standin/server/grunzel-server" ] || { echo "no $build/standin/server/grunzel-server: build it first" >&2; exit 2; }
trap vd_stop EXIT
vd_start --wm --size 3840x2160
python3 tools/scripts/scale_measure.py "$build" "$@"
