# shellcheck shell=bash
# The Windows build and Wine on a virtual display of its own, for the
# Windows stage's tests and the Windows screenshots: the cross build's
# configuration, Xvfb (virtual-desktop.sh), then a fresh Wine prefix served
# by a persistent wineserver. Sourced from the repository's root, not run.
#
#   wine_configure BUILD_DIR    configures the mingw-w64 cross build there,
#                               SQLite's amalgamation made first
#   wine_env_start PREFIX_DIR   sets DISPLAY, WINEPREFIX and the Wine settings
#   wine_env_stop               ends the prefix's Wine processes and the display

# shellcheck source=virtual-desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual-desktop.sh"

# The preset "windows" (CMakePresets.json) holds the options; -B puts the
# build where the caller wants it instead of the preset's build/ci-windows.
# SQLite comes from Debian's source package, made once into the build's
# third_party/sqlite3 and compiled into the play history's library.
wine_configure() {
  local sqlite
  sqlite=$(bash "$(dirname "${BASH_SOURCE[0]}")/sqlite-source.sh" "$1/third_party/sqlite3") || return 1
  cmake --preset windows -B "$1" -DTRUFFLO_SQLITE_AMALGAMATION="$sqlite" >/dev/null
}

wine_env_start() {
  # Room for the game's page at 200 % (1696 x 1200 screen pixels) in a
  # browser beside the program's window, as the tests at 192 dpi show it.
  vd_start --size 2048x1400 || return 1
  # A fresh prefix per run (about 14 s, no network).
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # A persistent server: each program then starts in tens of milliseconds.
  # The prefix's background processes (services, devices, the desktop) start
  # with the first program and live as long as the server; started here with
  # their output going nowhere, they hold no pipe of the caller's open (a
  # ctest listing would otherwise wait for them to close it).
  wineserver -p >/dev/null 2>&1
  wine wineboot --init >/dev/null 2>&1
  # Without a window manager Wine must manage its windows itself, or
  # SetForegroundWindow raises nothing and window frames capture black.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # Debian's Wine does not find the fonts it ships (/usr/share/wine/fonts):
  # without Marlett the caption buttons show letters. Fonts in the prefix's
  # own folder are always found.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

wine_env_stop() {
  # The prefix's wineserver ends the Wine processes it serves; Xvfb is ours by PID.
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  vd_stop
}
