# shellcheck shell=bash
# Installs the Debian packages that building and testing need, once.
# Sourced by the run and test commands.

# Qt 6 Widgets builds the desktop frontend; Liberation Sans stands in for its
# dialogs' font. Xlib with MIT-SHM (libXext) and XTEST (libXtst) builds the
# X11 backend; its tests run on their own Xvfb servers with openbox as the
# window manager; xprop, xwininfo and xdotool look at and drive those desktops.
# cpp-httplib (found through pkg-config) and nlohmann-json build
# grunzel-server, the stand-in game served to real browsers. libpng encodes
# the PNG files of the tools and the stand-in server, and reads them in tests.
# libsqlite3 keeps the play history.
# ccache keeps compiled objects between runs of the test command.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_build_packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-liberation libx11-dev libxext-dev libxtst-dev xvfb openbox x11-utils xdotool
  libcpp-httplib-dev nlohmann-json3-dev pkg-config libpng-dev libsqlite3-dev ccache)

# A virtual desktop for the end-to-end tests, the screenshots and the run
# command without a display: X server, window managers (openbox; fluxbox for
# one browser test under another), tray, the X tools the scripts drive it
# with, the two browsers the stand-in game is played in, and curl and python3
# to read the stand-in server's JSON.
trufflo_desktop_packages=(xvfb openbox fluxbox trayer xdotool x11-utils x11-apps chromium firefox-esr curl python3)

# The Wayland session of the end-to-end tests: sway (headless) with Xwayland,
# and Qt's Wayland plugin, which desktop users have.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_wayland_test_packages=(sway xwayland qt6-wayland)

# The Debian package (CPack, tools/scripts/package.sh) and its end-to-end
# test (tests/e2e/deb_install.sh): dpkg-shlibdeps computes its dependencies,
# lintian checks it, desktop-file-validate its desktop entry.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_package_packages=(dpkg-dev lintian desktop-file-utils)

# The test command checks every shell script of the project with shellcheck
# before it builds anything.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_script_check_packages=(shellcheck)

# tools/scripts/browser-check.py: grunzel-server's page in real Chromium on a
# virtual desktop, captured with xwd.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_browser_check_packages=("${trufflo_desktop_packages[@]}")

# The Windows build and its tests: the mingw-w64 cross compiler, Wine to run
# the programs, a virtual display for Wine's windows. GoogleTest is built for
# the target from libgtest-dev's sources. Wine's own fonts (Marlett for the
# caption buttons, MS Sans Serif for the dialogs) and Liberation Sans for
# Arial are only recommended by Wine's packages: named here, as is the
# `wine` command itself (package wine; wine64 alone has no command on PATH).
# NSIS (makensis) builds the Windows installer, unzip opens the portable zip
# in its test. SQLite, for the play history, is built from Debian's sqlite3
# source package (tools/scripts/sqlite-source.sh): dpkg-source unpacks it,
# the host's gcc, make and tclsh make its amalgamation.
trufflo_windows_packages=(cmake ninja-build libgtest-dev g++-mingw-w64-x86-64 wine wine64 xvfb fonts-wine
  fonts-liberation nsis unzip dpkg-dev tcl gcc make debian-archive-keyring)

# tools/scripts/win32-screenshots.sh: the above, the native trufflo-shot
# (X11 capture, libpng for its files) and the X tools that find and click
# Wine's windows.
# shellcheck disable=SC2034  # for the scripts that source this file
trufflo_win32_screenshot_packages=("${trufflo_windows_packages[@]}" g++ libx11-dev libxext-dev libxtst-dev libpng-dev
  xdotool x11-utils)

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
