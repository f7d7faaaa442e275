#!/usr/bin/env bash
# Runs one Windows program under Wine for ctest (the cross build's emulator):
# wine "$@", with the program's output passed on once it has ended.
# A program that opens a window may start the prefix's desktop process,
# which inherits the program's output handles and lives on for a while
# after it; writing into a file instead of ctest's pipe keeps ctest from
# waiting for that process too (about 20 s a test).
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
exit $status
