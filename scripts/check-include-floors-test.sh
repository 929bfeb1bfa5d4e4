#!/usr/bin/env bash
# Plants includes in a scratch tree with a small floor table and checks that
# check-include-floors.sh reports each upward include as file:line with both
# floors, cycles among folders of one floor (of two and of three) and a file
# on no floor, and that downward includes, includes within a folder,
# includes of files that are not in the tree and the harnesses are not
# reported, and that the tree passes once they are mended. Run by CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cd "$tree"

plant() {  # file, then its lines
  local f="$1"
  shift
  mkdir -p "$(dirname "$f")"
  printf '%s\n' "$@" >"$f"
}

plant cmake/floors.txt '# A small table.' '0 platform' '0 cmake' '1 kernel/base' '1 tools/core' \
  '2 shell' '3 app/ui' '3 automation' '3 sketchsrv' '4 tools' '5 ring/a' '5 ring/b' '5 ring/c'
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

out=$("$here/check-include-floors.sh" "$tree" 2>&1) && { echo "FAIL: the planted tree passed"; exit 1; }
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
fail=0
for e in "${expected[@]}"; do
  found=0
  # shellcheck disable=SC2053
  while IFS= read -r line; do [[ "$line" == $e ]] && found=1; done <<<"$out"
  if [[ $found -eq 0 ]]; then
    echo "FAIL: not reported: $e"
    fail=1
  fi
done
lines=$(grep -c . <<<"$out")
if [[ $lines -ne ${#expected[@]} ]]; then
  echo "FAIL: $lines lines reported, ${#expected[@]} expected"
  fail=1
fi
if [[ $fail -ne 0 ]]; then
  printf '%s\n' "$out"
  exit 1
fi

# Mended, the tree passes.
rm kernel/base/up.cpp shell/entry.cpp tools/core/up.cpp app/ui/form.cpp stray/lost.cpp ring/c/c.h
"$here/check-include-floors.sh" "$tree" || { echo "FAIL: the mended tree did not pass"; exit 1; }
echo "OK"
