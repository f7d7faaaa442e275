#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from the build folder,
# checked (lintian reports no error, only the program's files, the desktop
# entry valid, each icon the size its folder names), installed with apt-get,
# then the installed /usr/bin/trufflo plays the stand-in game in a real
# browser (AutoPlay pressed by a real click, at least SPINS spins, statistics
# equal to the game's record), its options dialog saves under the user's
# folder ($XDG_CONFIG_HOME/trufflo), and `apt-get remove` leaves no file of
# the package behind. The package is removed on every way out. Needs root
# (as CI runs); exits 77 (skipped) otherwise.
#
#   deb_install.sh --build DIR --server BIN --shot BIN [--browser chromium|firefox]
#                  [--spins N] [--shots DIR]
set -euo pipefail
build=''
session_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    *) session_args+=("$1"); shift ;;
  esac
done
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "SKIP: installing a package needs root and apt-get" >&2
  exit 77
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "no CPackConfig.cmake in --build $build" >&2; exit 2; }
# shellcheck source=browser_session.sh
source "$(dirname "$0")/browser_session.sh"
session_options --trufflo /usr/bin/trufflo --installed --browser chromium --spins 10 "${session_args[@]}"

if dpkg-query -W -f='${Status}' trufflo 2>/dev/null | grep -q 'install ok installed'; then
  echo "FAIL: a trufflo package is installed already; this test installs and removes its own" >&2
  exit 1
fi
# apt-get waits for a lock another installation holds instead of failing.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
remove_package() {
  if dpkg-query -W -f='${Status}' trufflo 2>/dev/null | grep -q 'install ok installed'; then
    apt_get remove trufflo >/dev/null 2>&1 || echo "could not remove the package trufflo" >&2
  fi
}
at_exit remove_package
# package_fail MESSAGE: a fault of the package, found before any session.
package_fail() { echo "FAIL (package): $*" >&2; exit 1; }

# The package, built as the packaging command builds it.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.out" 2>&1 ||
  { cat "$work/cpack.out" >&2; package_fail "cpack could not build the package"; }
debs=("$work"/package/trufflo_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then package_fail "cpack made no single trufflo_*.deb: ${debs[*]}"; fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; depends: $(dpkg-deb -f "$deb" Depends)"

# What it holds: the program and its own files, nothing of the tests, the
# benchmarks, the tools or the stand-in.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
foreign=$(grep -vE '^/usr/(bin/trufflo|share/(trufflo/.*|applications/trufflo\.desktop|icons/hicolor/.*|doc/trufflo/.*|man/man1/trufflo\.1\.gz)|bin/|share/(.*/)?)$|^/usr/$' \
  "$work/contents" || true)
[ -z "$foreign" ] || package_fail "files the package should not hold: $foreign"
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.out" 2>&1 || true
  ! grep -q '^E:' "$work/lintian.out" || { cat "$work/lintian.out" >&2; package_fail "lintian reports errors"; }
  echo "lintian: $(grep -c '^[EW]:' "$work/lintian.out" || true) errors and warnings"
fi

apt_get install "$deb" >"$work/apt.out" 2>&1 || { cat "$work/apt.out" >&2; package_fail "apt-get install failed"; }
dpkg -L trufflo >"$work/installed"
[ "$(/usr/bin/trufflo --version)" = "trufflo $version" ] ||
  package_fail "trufflo --version says \"$(/usr/bin/trufflo --version)\", the package $version"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/trufflo.desktop || package_fail "the desktop entry is not valid"
fi
grep -q '^Categories=.*Game;' /usr/share/applications/trufflo.desktop || package_fail "the desktop entry is not in category Game"
# Each icon is the size its folder names (the PNG header's width and height).
for size in 16 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/trufflo.png
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "no PNG")' "$icon" 2>/dev/null) ||
    package_fail "no icon $icon"
  [ "$got" = "${size}x${size}" ] || package_fail "$icon is $got"
done

# The installed program plays; --verbose logs where it keeps its settings
# and finds its files.
trufflo_args=(--verbose)
session_start
grep -qF "settings in $work/config/trufflo/Zembrik.ini, the program's files in /usr/share/trufflo" \
  "$work/trufflo.out" || fail "not the installed program's places: $(grep -m1 'settings in' "$work/trufflo.out")"
click_button autoplay_button
wait_for 10 has autoplay = 1 || fail "the click did not start AutoPlay"
wait_for 600 record_at_least spinsPressed "$spins" || fail "fewer than $spins spins: $(record spinsPressed)"
no_click_hit_nothing
shot playing
click_button autoplay_button
vd_activate "$bw" || fail "could not bring window $bw to the front"
wait_for 20 has autoplay = 0 || fail "the second click did not stop AutoPlay"
# Let the last spin end and the heartbeat read it, then compare.
sleep 5
snap
want=$(curl -sf "$base/games/grunzel/record" | python3 -c "import json,sys; print('|'.join(json.load(sys.stdin)['status']))")
got="$(value status2)|$(value status3)|$(value status4)"
stats_equal=yes
[ "$got" = "$want" ] || { stats_equal=no; fail "status fields $got, the game's record $want"; }

# The options dialog, accepted as it stands, saves every setting into the
# user's file, none beside the program.
tw=$(trufflo_window "$trufflo_pid")
x=$(xwininfo -id "$tw" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$tw" | sed -n 's/.*Absolute upper-left Y: *//p')
xdotool mousemove $((x + 30)) $((y + 9)) click 1
sleep 0.5
xdotool key Down Return
options_shown() { xdotool search --all --onlyvisible --pid "$trufflo_pid" --name '^Program options$' >/dev/null 2>&1; }
wait_for 10 options_shown || fail "the options dialog did not open"
shot options
xdotool key Return
wait_for 10 not options_shown || fail "the options dialog did not close"
user_file=$work/config/trufflo/Zembrik.ini
wait_for 5 grep -q '^AlwaysHint:=' "$user_file" || fail "the options were not saved in $user_file"
grep -q '^PlaySpeed:=1' "$user_file" || fail "the saved file lost PlaySpeed 1: $(cat "$user_file")"
[ ! -e /usr/bin/Zembrik.ini ] || fail "settings were written beside the installed program"
kill "$trufflo_pid"
wait "$trufflo_pid" 2>/dev/null || true
untrack "$trufflo_pid"

# Removed, the package leaves none of its files, nor its own folders.
apt_get remove trufflo >"$work/apt.out" 2>&1 || { cat "$work/apt.out" >&2; fail "apt-get remove failed"; }
left=()
while IFS= read -r path; do
  if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then left+=("$path"); fi
done <"$work/installed"
for dir in /usr/share/trufflo /usr/share/doc/trufflo; do [ ! -e "$dir" ] || left+=("$dir"); done
[ ${#left[@]} -eq 0 ] || fail "left behind after apt-get remove: ${left[*]}"
echo "PASS (installed package $version): $(record spinsPressed) spins, $(record clicks) clicks, $got;" \
  "settings in \$XDG_CONFIG_HOME/trufflo; $(wc -l <"$work/installed") paths removed"
session_result
