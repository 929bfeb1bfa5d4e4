#!/usr/bin/env bash
# Checks that every folder includes only downward: reads the floors of the
# tree from cmake/floors.txt, resolves every program source file's includes
# ("..." and <...>) as the compiler does, through the include folders of the
# build's compile commands, and lists as file:line each include of a file on
# a higher floor (with both floors), each pair of rows of one floor that
# include each other (a cycle), each program source file that lies on no
# row, each row that lies inside a row of another floor (a folder on two
# floors) and each row that holds the sources of two libraries. The work is
# done by include-floors.py beside this script, which says how includes are
# resolved. Harnesses -- tests/ folders anywhere, testing/, bench/, fuzz/ --
# are not checked.
#
# Usage: check-include-floors.sh [source root] [compile commands]; the
# compile commands default to build/compile_commands.json of the root (CMake
# writes them when it configures: cmake --preset default). Exit status 1 on a
# finding, 2 when the table or the compile commands are missing. Run by
# CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$here/..}"
commands="${2:-$root/build/compile_commands.json}"
exec python3 "$here/include-floors.py" "$root" "$commands"
