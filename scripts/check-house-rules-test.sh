#!/usr/bin/env bash
# Plants one breach of each house rule in a scratch tree and checks that
# check-house-rules.sh reports each as file:line with its rule, that the
# places where a rule allows the thing (and comments) are not reported, and
# that a folder of more than 25 source files needs a README.md. Run by CTest.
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

# One breach a file, on line 3 (line 1 of the last one).
plant commands/fake/pi.cpp '// Planted pi.' '' 'const double kPi = 3.141592653589793;'
plant commands/fake/upper.cpp '// Planted upper-caser.' '' 'void U(std::string& s) { for (char& c : s) c = char(std::toupper(c)); }'
plant commands/fake/trim.cpp '// Planted trim.' '' "void T(std::string& s) { while (!s.empty() && s.back() == ' ') s.pop_back(); }"
plant commands/fake/files.cpp '// Planted file access.' '' 'void W() { std::ofstream out("x.txt"); }'
plant commands/fake/env.cpp '// Planted environment.' '' 'const char* H() { return std::getenv("HOME"); }'
plant commands/fake/http.cpp '// Planted HTTP client.' '' '#include <curl/curl.h>'
plant kernel/fake/qt.cpp '// Planted Qt header.' '' '#include <QWidget>'
plant commands/fake/keys.cpp '// Planted key number.' '' 'int K(int k) { switch (k) { case 316: return 1; } return 0; }'
plant commands/fake/numbered.cpp '// Planted numbered name.' '' 'int16_t Sub2001(uint8_t mode, void* state, void* arg);'
plant design/fake/german.cpp '// Planted German text.' '' 'void M() { kq_message("Fehler beim Lesen!", 0, 0, "x", 1); }'
plant design/btlib/src/german.cpp '// Planted German text in the roof layout.' '' 'const char* k = "Fehler!";'
plant libs/designfake/german.cpp '// Planted German text.' '' 'const char* k = "Nicht genug Speicher";'
plant commands/fake/bare.cpp 'int bare = 0;'

# Allowed: helpers in their own folders, UI files, harnesses, comments.
plant platform/text/case.cpp '// Allowed upper-caser.' 'char U(char c) { return char(std::toupper(c)); }'
plant platform/sys/files.cpp '// Allowed files.' 'void W() { std::ofstream out("x.txt"); }'
plant app/ui/form.cpp '// Allowed Qt.' '#include <QWidget>'
plant commands/fake/tests/env_test.cpp '// Allowed in tests.' 'const char* H() { return std::getenv("HOME"); }'
plant kernel/base/keys.h '#pragma once' '// Allowed key numbers.' 'int K(int k) { switch (k) { case 315: return 1; } return 0; }'
plant design/fake/names.cpp '// Allowed: German names and Czech texts.' 'void* f = Bind("bGaubenFehler"), *g = Bind("SpeichereSchriftfeld");' \
  'const char* t = "Chyba pam\xECti!";  // not "Fehler!"'
plant commands/fake/german.cpp '// Allowed outside the design libraries.' 'const char* k = "Fehler!";'
plant commands/fake/comments.cpp '// Comments: 3.14159, std::getenv(), case 315:' \
  'int x = 0;  // is 3.14159 but in a comment' ' * open(2) in a block comment'

# Folders of 26 source files: without a README (reported), with one, and
# 26 tests beside 25 sources (neither counts).
for i in $(seq 1 26); do
  plant "commands/big/f$i.cpp" '// Planted.'
  plant "commands/documented/f$i.h" '// Planted.'
  plant "commands/small/tests/f${i}_test.cpp" '// Planted test.'
  [[ $i -le 25 ]] && plant "commands/small/f$i.cpp" '// Planted.'
done
plant commands/documented/README.md '# Documented'

out=$("$here/check-house-rules.sh" "$tree" 2>/dev/null) && { echo "FAIL: the planted tree passed"; exit 1; }
expected=(
  "commands/fake/pi.cpp:3:*\[private-pi\]"
  "commands/fake/upper.cpp:3:*\[private-case\]"
  "commands/fake/trim.cpp:3:*\[private-trim\]"
  "commands/fake/files.cpp:3:*\[file-access\]"
  "commands/fake/env.cpp:3:*\[environment\]"
  "commands/fake/http.cpp:3:*\[http-client\]"
  "kernel/fake/qt.cpp:3:*\[qt-outside-ui\]"
  "commands/fake/keys.cpp:3:*\[raw-function-key\]"
  "commands/fake/numbered.cpp:3:*\[numbered-name\]"
  "design/fake/german.cpp:3:*\[german-text\]"
  "design/btlib/src/german.cpp:3:*\[german-text\]"
  "libs/designfake/german.cpp:3:*\[german-text\]"
  "commands/fake/bare.cpp:1:*\[opening-comment\]"
  "commands/big/README.md:1:*\[folder-readme\]"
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
if [[ $(wc -l <<<"$out") -ne ${#expected[@]} ]]; then
  echo "FAIL: expected ${#expected[@]} findings, got:"
  echo "$out"
  fail=1
fi
# Every finding names the helper to use.
grep -q 'use std::numbers::pi' <<<"$out" || { echo "FAIL: the pi finding names no helper"; fail=1; }
grep -q 'plat::HttpGetToFile' <<<"$out" || { echo "FAIL: the HTTP finding names no helper"; fail=1; }

[[ $fail -eq 0 ]] && echo "Every planted breach is reported, and only those."
exit $fail
