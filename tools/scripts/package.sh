#!/usr/bin/env bash
# Builds the installable packages with CPack into build/packages:
#   linux    trufflo_VERSION_amd64.deb (the plain stage's build, build/ci-plain)
#   windows  Trufflo-VERSION-setup.exe (NSIS) and Trufflo-VERSION-portable.zip
#            (the Windows cross build, build/ci-windows)
# Installs what it needs on Debian 12.
# Usage: tools/scripts/package.sh [linux|windows]...   (default: both)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# shellcheck source=deps.sh
source tools/scripts/deps.sh
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(linux windows)
out=$root/build/packages
mkdir -p "$out"
for target in "${targets[@]}"; do
  case $target in
    linux)
      ensure_packages "${trufflo_build_packages[@]}" "${trufflo_package_packages[@]}"
      cmake --preset plain >/dev/null
      cmake --build build/ci-plain
      (cd build/ci-plain && cpack -G DEB -B "$out") ;;
    windows)
      ensure_packages "${trufflo_windows_packages[@]}"
      # SQLite for the play history, from Debian's source package.
      sqlite=$(bash tools/scripts/sqlite-source.sh build/ci-windows/third_party/sqlite3)
      cmake --preset windows -DTRUFFLO_SQLITE_AMALGAMATION="$sqlite" >/dev/null
      cmake --build build/ci-windows
      (cd build/ci-windows && cpack -B "$out") ;;
    *) echo "unknown package: $target (linux or windows)" >&2; exit 2 ;;
  esac
done
rm -rf "$out/_CPack_Packages"
ls -l "$out"
