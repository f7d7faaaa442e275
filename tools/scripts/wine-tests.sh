#!/usr/bin/env bash
# The Windows build's tests: cross-builds the program's core, its tests and
# the Win32 test programs with mingw-w64, then runs every test under Wine on
# a virtual display of its own.
# Usage: tools/scripts/wine-tests.sh [--full] [-- CTEST ARGS...]
#   --full  the long sweeps in their full size (as the native stages run
#           them); by default they run in a bounded form, which keeps the
#           stage within a few minutes.
# Environment: TRUFFLO_WIN_BUILD (build directory, default build/ci-windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_windows_packages[@]}"

full=0
ctest_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --full) full=1 ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

jobs=$(nproc)
dir=${TRUFFLO_WIN_BUILD:-build/ci-windows}
start=$(date +%s)

# shellcheck source=wine-env.sh
source tools/scripts/wine-env.sh
wine_configure "$dir"
cmake --build "$dir" -j "$jobs"
built=$(date +%s)

trap wine_env_stop EXIT
# TRUFFLO_WIN_BUILD may be absolute or relative to the project's root.
case $dir in
  /*) wine_env_start "$dir/wineprefix" ;;
  *) wine_env_start "$root/$dir/wineprefix" ;;
esac
prefixed=$(date +%s)

[ $full -eq 1 ] || export TRUFFLO_SHORT_RUNS=1
status=0
# A test that fails is run once more: now and then a Wine process ends at
# once with no output at all, before the test has run (seen once in some
# thousand runs of tests that passed 180 times in a row right after). The
# first failure stays in the log.
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2 "${ctest_args[@]}" ||
  status=$?
end=$(date +%s)
echo "windows: build $((built - start)) s, prefix $((prefixed - built)) s, tests $((end - prefixed)) s, total $((end - start)) s"
exit $status
