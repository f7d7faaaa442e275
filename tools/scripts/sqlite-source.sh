#!/usr/bin/env bash
# SQLite for the Windows cross build, from Debian: fetches bookworm's sqlite3
# source package into DIR through apt (its files checked against the signed
# Sources index), unpacks it with Debian's patches and builds the
# amalgamation, sqlite3.c and sqlite3.h, with the host's compiler and tclsh.
# No Debian binary package carries sqlite3.c; the source package's tree
# makes it. What is in DIR already is kept: a second run does nothing.
# Usage: tools/scripts/sqlite-source.sh DIR
# Prints the folder holding sqlite3.c and sqlite3.h as its last line.
set -euo pipefail

fail() {
  echo "sqlite-source: $*" >&2
  exit 1
}

[ $# -eq 1 ] || fail "usage: $0 DIR"
mkdir -p "$1" || fail "cannot make $1"
dir=$(cd "$1" && pwd)
out=$dir/amalgamation

if [ -s "$out/sqlite3.c" ] && [ -s "$out/sqlite3.h" ]; then
  echo "$out"
  exit 0
fi

for tool in apt-get dpkg-source tclsh gcc make; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages: apt, dpkg-dev, tcl, gcc, make)"
done

# apt with a source list and state of its own, in DIR: nothing of the
# system's apt configuration is changed.
apt=$dir/apt
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || fail "$keyring is missing (Debian package debian-archive-keyring)"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")

dsc=$(find "$dir" -maxdepth 1 -name 'sqlite3_*.dsc' | sort | tail -n 1)
if [ -z "$dsc" ]; then
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  cat >"$apt/parts/bookworm-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: $keyring
EOF
  echo "sqlite-source: fetching Debian bookworm's sqlite3 source package into $dir" >&2
  apt-get "${apt_opts[@]}" -q update >&2 || fail "apt-get update of the source index failed"
  (cd "$dir" && apt-get "${apt_opts[@]}" -q source --download-only sqlite3 >&2) ||
    fail "apt-get source sqlite3 failed"
  dsc=$(find "$dir" -maxdepth 1 -name 'sqlite3_*.dsc' | sort | tail -n 1)
  [ -n "$dsc" ] || fail "apt-get source left no sqlite3 .dsc in $dir"
fi

# dpkg-source checks each file against the .dsc's checksums and applies
# Debian's patches.
src=$dir/src
rm -rf "$src"
dpkg-source -x "$dsc" "$src" >&2 || fail "dpkg-source could not unpack $dsc"

# The amalgamation is made in a build folder of its own; only its two
# generated files are kept.
build=$dir/build
rm -rf "$build"
mkdir -p "$build"
(cd "$build" && "$src/configure" --disable-tcl >&2) || fail "configure of the SQLite tree failed (see above)"
make -C "$build" sqlite3.c >&2 || fail "make sqlite3.c failed (see above)"
if [ ! -s "$build/sqlite3.c" ] || [ ! -s "$build/sqlite3.h" ]; then
  fail "the build made no sqlite3.c and sqlite3.h"
fi
mkdir -p "$out"
cp "$build/sqlite3.c" "$build/sqlite3.h" "$out/"
rm -rf "$build" "$src"
version=$(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' "$out/sqlite3.h")
echo "sqlite-source: SQLite $version amalgamation from $(basename "$dsc")" >&2
echo "$out"
