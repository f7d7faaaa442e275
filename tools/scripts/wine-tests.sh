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

# -O2 as in the plain stage, without its debug information (smaller objects,
# faster links); GCC 12 at -O3 warns falsely (-Wrestrict) inside std::string.
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTRUFFLO_WERROR=ON -DTRUFFLO_QT=OFF -DTRUFFLO_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tools/scripts/wine-run.sh" >/dev/null
cmake --build "$dir" -j "$jobs"
built=$(date +%s)

xvfb_pid=""
cleanup() {
  # The prefix's wineserver ends the Wine processes it serves; Xvfb is ours by PID.
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A free display: the first number from one derived from our PID whose lock
# file and socket are absent.
display=$(( 200 + $$ % 500 ))
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start on :$display" >&2; exit 1; }
export DISPLAY=":$display"

# A fresh prefix per run (about 14 s, no network). Without a window manager
# Wine must manage its windows itself, or SetForegroundWindow raises nothing
# and window frames capture black.
export WINEPREFIX="$root/$dir/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# A persistent server: each test program then starts in tens of milliseconds.
# The prefix's background processes (services, devices, the desktop) start
# with the first program and live as long as the server; started here with
# their output going nowhere, they hold no pipe of ctest's open (a test
# listing would otherwise wait for them to close it).
wineserver -p >/dev/null 2>&1
wine wineboot --init >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
prefixed=$(date +%s)

[ $full -eq 1 ] || export TRUFFLO_SHORT_RUNS=1
status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}" || status=$?
end=$(date +%s)
echo "windows: build $((built - start)) s, prefix $((prefixed - built)) s, tests $((end - prefixed)) s, total $((end - start)) s"
exit $status
