#!/usr/bin/env bash
# Shows grunzel-server's page in real Chromium on a virtual desktop of its
# own and checks pixels and clicks (see browser_check.py). Not part of the
# test run: Chromium takes seconds to start and is large.
# Usage: tools/scripts/browser-check.sh [BUILD_DIR] [--keep DIR]   (default build)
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
vd_start --wm
python3 tools/scripts/browser_check.py "$build" "$@"
