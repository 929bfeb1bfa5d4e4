#!/usr/bin/env bash
# Plants includes in a scratch tree with a small floor table and compile
# commands and checks that check-include-floors.sh reports each upward
# include as file:line with both floors, cycles among folders of one floor
# (of two and of three) and a file on no floor, and that downward includes,
# includes within a folder, includes of files that are not in the tree and
# the harnesses are not reported, and that the tree passes once they are
# mended. Then plants what only a resolver that reads the compile commands
# sees -- an upward <...> include, an upward include found through a
# library's include folder, one in a header that no compiled file includes
# -- and a folder on two floors and a row of two libraries, and checks that
# each is reported. Run by CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cd "$tree"

# shellcheck source=check-test-lib.sh
. "$here/check-test-lib.sh"

plant cmake/floors.txt '# A small table.' '0 platform' '0 cmake' '1 kernel/base' '1 tools/core' \
  '2 shell' '3 app/ui' '3 automation' '3 sketchsrv' '4 tools/prog' '5 ring/a' '5 ring/b' '5 ring/c'

# The compile commands of every source file of the tree (as CMake writes
# them): the tree's root as include folder, a target named after the folder.
commands() {  # extra include folders for every file
  local extra="$*"
  {
    echo '['
    local first=1
    while IFS= read -r f; do
      local t="${f%/*}"
      t="${t//\//_}"
      [[ $first -eq 1 ]] || echo ','
      first=0
      printf '{"directory": "%s/build", "command": "c++ -I%s %s -o CMakeFiles/%s.dir/%s.o -c %s/%s", "file": "%s/%s"}\n' \
        "$tree" "$tree" "$extra" "$t" "$f" "$tree" "$f" "$tree" "$f"
    done < <(find . -name '*.cpp' | sed 's|^\./||' | sort)
    echo ']'
  } >"$tree/compile_commands.json"
}
plant platform/sys/files.h '// Files.'
plant kernel/base/texts.h '// Texts.' '#include "platform/sys/files.h"'
plant shell/dispatch.h '// The dispatcher.'
plant app/ui/mainform.h '// The main form.'
plant automation/bus.h '// The bus.'
plant tools/core/list.h '// A list.' '#include "kernel/base/texts.h"'
plant tools/prog/main.cpp '// A program.'

# Breaches: upward includes (rooted and beside the file), a cycle, a file on no floor.
plant kernel/base/up.cpp '// Planted upward include.' '' '#include "shell/dispatch.h"'
plant shell/entry.cpp '// Planted entry in the shell.' '#include "kernel/base/texts.h"' \
  '#  include "app/ui/mainform.h"' '#include "tools/prog/main.cpp"'
plant tools/core/up.cpp '// Planted upward include of a companion.' '#include "../prog/main.cpp"'
plant automation/serve.cpp '// Planted cycle.' '#include "app/ui/mainform.h"'
plant app/ui/form.cpp '// Planted cycle, other way.' '#include "automation/bus.h"'
plant stray/lost.cpp '// Planted file on no floor.'
plant ring/a/a.h '// Planted cycle of three, 1.' '#include "ring/b/b.h"'
plant ring/b/b.h '// Planted cycle of three, 2.' '#include "ring/c/c.h"'
plant ring/c/c.h '// Planted cycle of three, 3.' '#include "ring/a/a.h"'

# Allowed: downward, own folder, one-way within a floor, system and missing headers, harnesses, comments.
plant app/ui/ok.cpp '// Allowed.' '#include "shell/dispatch.h"' '#include "mainform.h"' \
  '#include <QWidget>' '#include "generated/version.h"' '// #include "tools/prog/main.cpp"'
plant sketchsrv/host.cpp '// Allowed one way.' '#include "app/ui/mainform.h"'
plant kernel/base/tests/up_test.cpp '// Allowed in tests.' '#include "app/ui/mainform.h"'
plant bench/b.cpp '// Benchmarks are not on a floor.' '#include "app/ui/mainform.h"'

commands
out=$("$here/check-include-floors.sh" "$tree" "$tree/compile_commands.json" 2>&1) && { echo "FAIL: the planted tree passed"; exit 1; }
expected=(
  "kernel/base/up.cpp:3: kernel/base (patro 1) vkládá shell/dispatch.h (patro 2, výš)"
  "shell/entry.cpp:3: shell (patro 2) vkládá app/ui/mainform.h (patro 3, výš)"
  "shell/entry.cpp:4: shell (patro 2) vkládá tools/prog/main.cpp (patro 4, výš)"
  "tools/core/up.cpp:2: tools/core (patro 1) vkládá tools/prog/main.cpp (patro 4, výš)"
  "*app/ui a automation (patro 3) se vkládají navzájem*"
  "stray/lost.cpp:1: soubor neleží na žádném patře*"
  "ring/a/a.h:2: ring/b/b.h: ring/a a ring/b (patro 5) se vkládají navzájem; opačně ring/b/b.h:2: ring/c/c.h"
  "ring/b/b.h:2: ring/c/c.h: ring/b a ring/c (patro 5) se vkládají navzájem; opačně ring/c/c.h:2: ring/a/a.h"
  "ring/c/c.h:2: ring/a/a.h: ring/c a ring/a (patro 5) se vkládají navzájem; opačně ring/a/a.h:2: ring/b/b.h"
  "Vkládání proti patrům: 9"
)
reported "$out" "${expected[@]}" || exit 1

# Mended, the tree passes.
rm kernel/base/up.cpp shell/entry.cpp tools/core/up.cpp app/ui/form.cpp stray/lost.cpp ring/c/c.h
commands
"$here/check-include-floors.sh" "$tree" "$tree/compile_commands.json" || { echo "FAIL: the mended tree did not pass"; exit 1; }

# What only the compile commands show, and the rows of the table.
plant kernel/base/angle.cpp '// Planted upward include in angle brackets.' '#include <shell/dispatch.h>'
plant shell/include/shellapi.h '// A header found through the include folder shell/include.'
plant kernel/base/bare.cpp '// Planted upward include through an include folder.' '#include "shellapi.h"'
plant kernel/base/loose.h '// Planted upward include in a header nobody includes.' '#include "shell/dispatch.h"'
plant automation/dbus/link.cpp '// A second library in the row automation.'
printf '%s\n' '0 sketchsrv/lib' >>cmake/floors.txt
commands "-I$tree/shell/include"
out=$("$here/check-include-floors.sh" "$tree" "$tree/compile_commands.json" 2>&1) && { echo "FAIL: the second planted tree passed"; exit 1; }
expected=(
  "kernel/base/angle.cpp:2: kernel/base (patro 1) vkládá shell/dispatch.h (patro 2, výš)"
  "kernel/base/bare.cpp:2: kernel/base (patro 1) vkládá shell/include/shellapi.h (patro 2, výš)"
  "kernel/base/loose.h:2: kernel/base (patro 1) vkládá shell/dispatch.h (patro 2, výš)"
  "cmake/floors.txt:14: sketchsrv/lib (patro 0) leží ve složce sketchsrv (patro 3)*"
  "cmake/floors.txt:*: automation drží zdrojové soubory několika knihoven (automation, automation_dbus)*"
  "Vkládání proti patrům: 5"
)
reported "$out" "${expected[@]}" || exit 1
# Without compile commands the check says what to run.
rc=0
msg=$("$here/check-include-floors.sh" "$tree" "$tree/none.json" 2>&1) || rc=$?
[[ $rc -eq 2 && $msg == *"cmake --preset default"* ]] || { echo "FAIL: without compile commands: $rc $msg"; exit 1; }
echo "OK"
