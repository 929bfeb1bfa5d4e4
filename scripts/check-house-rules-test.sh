#!/usr/bin/env bash
# Plants one breach of each house rule in a scratch tree and checks that
# check-house-rules.sh reports each as file:line with its rule, that the
# places where a rule allows the thing (and comments) are not reported, and
# that a folder of more than 25 source files needs a README.md. Then plants,
# in a second tree, the breaches that a rule matching one spelling let
# through -- an upward <shell/...> include in kernel/base, M_PI, a raw key
# compare, a write through a filesystem alias, std::rename, setenv, a
# hand-made upper-caser and a hand-made trim, and a few more spellings --
# and checks that the house rules, the floor check and the system-call check
# together report every one, and nothing that only looks like them. Run by
# CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cd "$tree"

# shellcheck source=check-test-lib.sh
. "$here/check-test-lib.sh"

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
reported "$out" "${expected[@]}" || fail=1
# Every finding names the helper to use.
grep -q 'use std::numbers::pi' <<<"$out" || { echo "FAIL: the pi finding names no helper"; fail=1; }
grep -q 'plat::HttpGetToFile' <<<"$out" || { echo "FAIL: the HTTP finding names no helper"; fail=1; }


# The breaches each rule used to let through, one a file on line 3.
tree2="$(mktemp -d)"
trap 'rm -rf "$tree" "$tree2"' EXIT
cd "$tree2"
plant cmake/floors.txt '0 platform' '1 kernel/base' '2 shell' '3 commands'
plant shell/dispatch.h '// The dispatcher.'
plant kernel/base/up.cpp '// Planted upward include.' '' '#include <shell/dispatch.h>'
plant commands/fake/mpi.cpp '// Planted M_PI.' '' 'double Half() { return M_PI / 2; }'
plant commands/fake/quarter.cpp '// Planted decimal pi.' '' 'const float kQuarter = 0.7853982f;'
plant commands/fake/degrees.cpp '// Planted decimal 180/pi.' '' 'double Deg(double r) { return r * 57.29578; }'
plant commands/fake/key.cpp '// Planted raw key compare.' '' 'int K(int key) { if (key == 316) return 1; return 0; }'
plant commands/fake/keycode.cpp '// Planted raw key compare the other way.' '' 'bool Up(const T& s) { return 328 == s.pt.keyCode; }'
plant commands/fake/keyswitch.cpp '// Planted cursor key in a switch over a key.' 'int K(int key) {' \
  '  switch (key) {' '    case 328: return 1;' '  }' '  return 0;' '}'
plant commands/fake/alias.cpp '// Planted write through an alias.' 'namespace fs = std::filesystem;' \
  'void R(const fs::path& a, const fs::path& b) { std::error_code ec; fs::rename(a, b, ec); }'
plant commands/fake/rename.cpp '// Planted std::rename.' '' 'bool R(const char* a, const char* b) { return std::rename(a, b) == 0; }'
plant commands/fake/remove.cpp '// Planted std::remove of a file.' '' 'void D(const char* a) { std::remove(a); }'
plant commands/fake/qfile.cpp '// Planted Qt file write.' '' 'bool W(QFile& f) { return f.open(QIODevice::WriteOnly); }'
plant commands/fake/setenv.cpp '// Planted setenv.' '' 'void E() { setenv("LANG", "C", 1); }'
plant commands/fake/upper.cpp '// Planted hand-made upper-caser.' '' 'void U(std::string& s) { for (char& c : s) if (c >= '"'a'"' && c <= '"'z'"') c -= 32; }'
plant commands/fake/upper2.cpp '// Planted hand-made upper-caser.' '' 'char U(char c) { return c >= '"'a'"' && c <= '"'z'"' ? char(c - '"'a'"' + '"'A'"') : c; }'
plant commands/fake/trim.cpp '// Planted hand-made trim.' '' 'void T(std::string& s) { s.erase(s.find_last_not_of(" \t") + 1); }'
plant commands/fake/trim2.cpp '// Planted hand-made trim.' '' 'size_t T(const std::string& s) { return s.find_first_not_of('"' '"'); }'
# Look-alikes that are not breaches.
plant commands/fake/alike.cpp '// Allowed look-alikes.' 'void A(std::vector<int>& v, std::string& s, int width, int code) {' \
  '  v.erase(std::remove(v.begin(), v.end(), 0), v.end());' '  double half = 0.5, e = 2.71828;' \
  '  if (width == 320) return;' '  switch (code) {' '    case 330: break;' '  }' \
  '  bool letter = (s[0] >= '"'a'"' && s[0] <= '"'z'"');' '  std::copy(v.begin(), v.end(), v.begin());' \
  '  if (s.find_first_not_of("0123456789") == std::string::npos) return;' '}'
# A README that says a paragraph twice (the second an older copy), and one
# whose short lines repeat (not reported).
plant commands/fake/README.md '# Fake' '' '- `a/`: the first folder, with its files and their readers.' \
  '- `b/`: another.' '- `a/`: the first folder, with its files and their readers, as it was.' '' 'Ok.' '' 'Ok.'
printf '[\n{"directory": "%s", "command": "c++ -I%s -o CMakeFiles/base.dir/up.cpp.o -c %s/kernel/base/up.cpp", "file": "%s/kernel/base/up.cpp"}\n]\n' \
  "$tree2" "$tree2" "$tree2" "$tree2" >compile_commands.json

out=$( { "$here/check-house-rules.sh" "$tree2" 2>/dev/null; "$here/check-include-floors.sh" "$tree2" "$tree2/compile_commands.json";
         "$here/check-system-calls.sh" "$tree2" 2>/dev/null; } || true)
expected=(
  "kernel/base/up.cpp:3: kernel/base (patro 1) vkládá shell/dispatch.h (patro 2, výš)"
  "commands/fake/mpi.cpp:3:*\[private-pi\]"
  "commands/fake/quarter.cpp:3:*\[private-pi\]"
  "commands/fake/degrees.cpp:3:*\[private-pi\]"
  "commands/fake/key.cpp:3:*\[raw-function-key\]"
  "commands/fake/keycode.cpp:3:*\[raw-function-key\]"
  "commands/fake/keyswitch.cpp:4:*\[raw-function-key\]"
  "commands/fake/alias.cpp:3:*\[file-access\]"
  "commands/fake/rename.cpp:3:*\[file-access\]"
  "commands/fake/rename.cpp:3:*std::rename*"
  "commands/fake/alias.cpp:3:*fs::rename*"
  "commands/fake/remove.cpp:3:*\[file-access\]"
  "commands/fake/qfile.cpp:3:*\[file-access\]"
  "commands/fake/setenv.cpp:3:*\[environment\]"
  "commands/fake/setenv.cpp:3:*setenv*"
  "commands/fake/upper.cpp:3:*\[private-case\]"
  "commands/fake/upper2.cpp:3:*\[private-case\]"
  "commands/fake/trim.cpp:3:*\[private-trim\]"
  "commands/fake/trim2.cpp:3:*\[private-trim\]"
  "commands/fake/README.md:5:*line 3*\[readme-twice\]"
  "Vkládání proti patrům: 1"
)
reported "$out" "${expected[@]}" || { echo "FAIL: a breach passed the checks, or more was reported"; fail=1; }

[[ $fail -eq 0 ]] && echo "Every planted breach is reported, and only those."
exit $fail
