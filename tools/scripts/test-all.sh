#!/usr/bin/env bash
# Checks every shell script with shellcheck, then builds and runs every test
# of the project: a plain build with warnings as errors, the same suite under
# AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer,
# each fuzz target for a few seconds, and the Windows cross build's tests
# under Wine. Each stage is configured through its preset in
# CMakePresets.json (build/ci-STAGE).
# Usage: tools/scripts/test-all.sh [plain|asan|tsan|fuzz|windows]...   (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
ensure_packages "${trufflo_build_packages[@]}" "${trufflo_desktop_packages[@]}" "${trufflo_wayland_test_packages[@]}" \
  "${trufflo_script_check_packages[@]}" "${trufflo_package_packages[@]}"

jobs=$(nproc)
# Every build goes through ccache: a run after another of the same sources (a
# second run, a run after a build by hand) compiles only what changed. Paths
# are taken relative to the project's root, so clones in other folders share
# the objects. The launchers reach each stage's first configure.
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
browser_tests=
fuzz_seconds=${TRUFFLO_FUZZ_SECONDS:-5}
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(plain asan tsan fuzz windows)

# configure STAGE: the stage's preset, a Ninja build in build/ci-STAGE.
configure() {
  cmake --preset "$1" >/dev/null
}

# The shell scripts first: a finding fails the run before anything is built.
# Sourced files are followed (.shellcheckrc) and checked on their own too.
echo "=== shellcheck ==="
mapfile -t scripts < <(find tools/scripts tests/e2e -name '*.sh' | sort)
scripts+=(.ci/run)
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"

# run_suite DIR [CTEST ARGS...]: builds DIR and runs its tests.
run_suite() {
  local dir=$1; shift
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

run_start=$SECONDS
stage_start=$SECONDS
stage_times=()
# stage_done NAME: notes how long NAME took since the last note.
stage_done() {
  stage_times+=("$1 $((SECONDS - stage_start)) s")
  stage_start=$SECONDS
}

for stage in "${stages[@]}"; do
  echo "=== $stage ==="
  case $stage in
    plain)
      configure plain
      run_suite build/ci-plain -LE browser
      # The real browsers' tests mostly wait for the game's own pace: they
      # run beside the next stages' builds and are collected at the end.
      ctest --test-dir build/ci-plain --output-on-failure -L browser -j 2 --timeout 900 \
        >build/ci-plain/browser-tests.log 2>&1 &
      browser_tests=$! ;;
    asan)
      configure asan
      # The real browsers' end-to-end tests run in the plain stage only: they
      # take minutes each and exercise no code of ours that the other tests
      # do not already run under the sanitizers.
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite build/ci-asan -LE browser ;;
    tsan)
      configure tsan
      # Kernels with high mmap randomisation break TSan's fixed memory map;
      # running without address randomisation avoids that.
      # The Qt frontend's tests stay out of this stage: Qt's own worker
      # threads (pooled painting, file-info gathering) synchronise inside
      # Qt's uninstrumented libraries, which ThreadSanitizer cannot see, so
      # it reports races with no frame of ours. They run in the other stages.
      # So do the suites labelled one-thread (the readers, the pictures, the
      # stand-in's screens): they start no thread, so there is no race to
      # find, and instrumented pixel loops made them half of this stage.
      TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch "$(uname -m)" -R \
        bash -c "$(declare -f run_suite); jobs=$jobs; run_suite build/ci-tsan -E '^qt\\.' -LE 'browser|one-thread'" ;;
    fuzz)
      configure fuzz
      cmake --build build/ci-fuzz -j "$jobs"
      found=0
      while IFS= read -r target; do
        found=1
        name=$(basename "$target")
        corpus=$(mktemp -d)
        seeds="fuzz/corpus/${name#fuzz_}"
        [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
        echo "--- $name for ${fuzz_seconds}s"
        "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
        rm -rf "$corpus"
      done < <(find build/ci-fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)
      [ $found -eq 1 ] || echo "no fuzz targets built" ;;
    windows)
      # Its own packages, build (preset windows) and virtual display (see the script).
      bash tools/scripts/wine-tests.sh ;;
    *)
      echo "unknown stage: $stage" >&2; exit 2 ;;
  esac
  stage_done "$stage"
done
if [ -n "${browser_tests:-}" ]; then
  echo "=== plain: the real browsers' tests ==="
  status=0
  wait "$browser_tests" || status=$?
  cat build/ci-plain/browser-tests.log
  stage_done "browsers (after the stages)"
  [ $status -eq 0 ] || exit $status
fi
printf 'time: %s\n' "${stage_times[@]}" "total $((SECONDS - run_start)) s"
echo "All test stages passed: ${stages[*]}"
