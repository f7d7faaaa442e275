# Installs the Debian packages that building and testing need, once.
# Sourced by the run and test commands.

# Qt 6 Widgets builds the desktop frontend; Liberation Sans stands in for its
# dialogs' font.
trufflo_build_packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-liberation)

# The Windows build and its tests: the mingw-w64 cross compiler, Wine to run
# the programs, a virtual display for Wine's windows. GoogleTest is built for
# the target from libgtest-dev's sources.
trufflo_windows_packages=(cmake ninja-build libgtest-dev g++-mingw-w64-x86-64 wine64 xvfb)

# ensure_packages PKG...: installs those of PKG that are missing (as root, or through sudo).
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
