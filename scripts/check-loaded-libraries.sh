#!/usr/bin/env bash
# Checks that every library the drawing program opens by name at run time is
# built with the program: each one this build makes (bin/lib<name>.so) must
# be an input of the archdesk target in the build graph, so that building
# the program alone (./run.sh on a fresh clone) leaves no library missing.
#
# The names are those the program's code binds (TDllCase("name.dll") or a
# "name.dll" kept in a table) and
# those the shipped station and the station defaults name as devices.
#
# Usage: check-loaded-libraries.sh <source root> <build folder> [ninja].
# Exit status 1 when a library is not a dependency; 77 when the build folder
# is not a Ninja build. Run by CTest.
set -euo pipefail
src="$1"
build="$2"
ninja="${3:-ninja}"
[ -f "$build/build.ninja" ] || { echo "not a Ninja build: $build"; exit 77; }

cd "$src"
names=$(
  {
    grep -rhoE --include='*.cpp' --include='*.h' --exclude-dir=tests 'TDllCase\("[^"]+"\)' \
      app commands exchange output pictures automation macro kernel 2>/dev/null |
      sed -E 's/TDllCase\("([^"]+)"\)/\1/'
    # Names kept in tables before they are opened ("roofgenx.dll").
    grep -rhoE --include='*.cpp' --include='*.h' --exclude-dir=tests '"[A-Za-z0-9_]+\.[dD][lL][lL]"' \
      app commands exchange output pictures automation macro kernel 2>/dev/null | tr -d '"'
    grep -hoE '^DEVICE[0-9_]*=[A-Za-z0-9_]+' data/voxt.cfg | cut -d= -f2
    grep -hoE '"DEVICE[0-9_]*", "[A-Za-z0-9_]+"' shell/stationcfg.cpp | sed -E 's/.*, "([^"]+)"/\1/'
  } | sed -E 's/\.[dD][lL][lL]$//' | tr 'A-Z' 'a-z' | grep -v '^device' | sort -u
)
[ -n "$names" ] || { echo "no library names found in the program's code"; exit 1; }

outputs=$("$ninja" -C "$build" -t targets all | cut -d: -f1)
inputs=$("$ninja" -C "$build" -t inputs archdesk)
missing=0
checked=0
for n in $names; do
  lib="bin/lib$n.so"
  grep -qxF "$lib" <<<"$outputs" || continue  # not part of this build
  checked=$((checked + 1))
  if ! grep -qxF "$lib" <<<"$inputs"; then
    echo "the program opens $n by name, but $lib is not a dependency of archdesk"
    missing=1
  fi
done
echo "$checked libraries that the program opens by name checked"
[ "$checked" -gt 0 ] || { echo "none of the names is built: $names"; exit 1; }
exit $missing
