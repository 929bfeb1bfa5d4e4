#!/usr/bin/env bash
# Checks that every folder includes only downward: reads the floors of the
# tree from cmake/floors.txt and every program source file's quoted
# includes, and lists as file:line each include of a file on a higher floor
# (with both floors), each pair of folders of one floor that include each
# other (a cycle), and each program source file that lies on no floor.
#
# An include is looked up beside the including file first, then from the
# root of the tree (includes are rooted there); one that names no file of the
# tree that way (a system or a generated header, or a bare name found through
# a library's own include folder, as design/roof's) is not checked. Harnesses -- tests/
# folders anywhere, testing/, bench/, fuzz/ -- are not checked.
#
# Usage: check-include-floors.sh [source root]. Exit status 1 on a finding.
# Run by CTest.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
table=cmake/floors.txt
[[ -f $table ]] || { echo "chybí tabulka pater $table" >&2; exit 2; }

harness='(^|/)tests/|^(testing|bench|fuzz)/'
find . \( -name '.git' -o -name 'build*' \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) -print |
  sed 's|^\./||' | LC_ALL=C sort >"${TMPDIR:-/tmp}/floors.$$"
trap 'rm -f "${TMPDIR:-/tmp}/floors.$$"' EXIT

LC_ALL=C awk -v table="$table" -v harness="$harness" '
function floorof(p,   m, best) {
  best = ""
  for (m in lvl)
    if ((p == m || index(p, m "/") == 1) && length(m) > length(best)) best = m
  return best
}
function norm(p,   n, i, k, part, out) {
  n = split(p, part, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (part[i] == "." || part[i] == "") continue
    if (part[i] == "..") { if (k > 0) k--; continue }
    out[++k] = part[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
BEGIN {
  while ((getline line < table) > 0) {
    sub(/#.*/, "", line)
    if (split(line, f, /[ \t]+/) < 2) { if (line ~ /[^ \t]/) bad_table = bad_table "\n" line; continue }
    if (f[1] == "") { f[1] = f[2]; f[2] = f[3] }
    lvl[f[2]] = f[1] + 0
  }
  if (bad_table != "") { print "chybný řádek tabulky pater:" bad_table; exit 2 }
}
{ files[$0] = 1; order[++nfiles] = $0 }
END {
  for (i = 1; i <= nfiles; i++) {
    p = order[i]
    if (p ~ harness) continue
    a = floorof(p)
    if (a == "") { printf "%s:1: soubor neleží na žádném patře (doplňte %s)\n", p, table; found++; continue }
    dir = p; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
    ln = 0
    while ((getline line < p) > 0) {
      ln++
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
      inc = line; sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", inc); sub(/".*/, "", inc)
      t = norm((dir == "" ? "" : dir "/") inc)
      if (!(t in files)) { t = norm(inc); if (!(t in files)) continue }
      b = floorof(t)
      if (b == "" || b == a) continue
      if (lvl[b] > lvl[a]) {
        printf "%s:%d: %s (patro %d) vkládá %s (patro %d, výš)\n", p, ln, a, lvl[a], t, lvl[b]
        found++
      } else if (lvl[b] == lvl[a]) {
        key = a SUBSEP b
        if (!(key in same)) same[key] = p ":" ln ": " t
      }
    }
    close(p)
  }
  # Within a floor: which folder reaches which along the includes; two
  # folders that reach each other stand in a cycle (reported once a pair,
  # with the include that starts each way).
  for (key in same) { split(key, ab, SUBSEP); reach[key] = 1; node[ab[1]] = 1; node[ab[2]] = 1 }
  for (k in node) for (i2 in node) if ((i2 SUBSEP k) in reach) for (j in node)
    if ((k SUBSEP j) in reach) reach[i2 SUBSEP j] = 1
  for (key in same) {
    split(key, ab, SUBSEP)
    if (!((ab[2] SUBSEP ab[1]) in reach) || ((ab[2] SUBSEP ab[1]) in same && ab[1] > ab[2])) continue
    back = ""
    for (key2 in same) {
      split(key2, cd, SUBSEP)
      if (cd[1] == ab[2] && (cd[2] == ab[1] || (cd[2] SUBSEP ab[1]) in reach)) { back = same[key2]; break }
    }
    printf "%s: %s a %s (patro %d) se vkládají navzájem; opačně %s\n", same[key], ab[1], ab[2], lvl[ab[1]], back
    found++
  }
  if (found) { printf "Vkládání proti patrům: %d\n", found; exit 1 }
}' "${TMPDIR:-/tmp}/floors.$$"
