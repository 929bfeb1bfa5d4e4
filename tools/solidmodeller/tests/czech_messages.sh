#!/usr/bin/env bash
# The solid modeller's own messages are Czech: started without a job, with a
# job that is no job, and with a job naming a drawing that is not there,
# whose name the message shows as it is on disk. A drawing (the station's
# prototype, given as the second argument) under a Czech name in a folder
# 90 characters deep opens: the job on it ends with its solid not found.
set -u
tool="$1"
proto="${2:-}"
# A folder 90 characters long (the temporary folder of a user whose home
# lies deep); mktemp's own name comes on top.
base="${TMPDIR:-/tmp}"
deep="$base/$(printf 'hluboká_složka_%.0s' $(seq 6))"
deep="${deep:0:90}"
mkdir -p "$deep" || { echo "FAIL: no folder $deep"; exit 1; }
work=$(TMPDIR="$deep" mktemp -d)
trap 'rm -rf "$work"; rmdir "$deep" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
out=$("$tool" 2>&1); rc=$?
[ "$rc" = 2 ] || fail "without a job it ended with $rc"
case "$out" in *"použití: solidmodeller SOUBOR_ÚLOHY (úloha o 14 řádcích)"*) ;; *) fail "the usage reads: $out" ;; esac
printf 'x\n' >"$work/krátká úloha.txt"
out=$("$tool" "$work/krátká úloha.txt" 2>&1); rc=$?
[ "$rc" = 2 ] || fail "a short job ended with $rc"
case "$out" in *"použití:"*) ;; *) fail "a short job reads: $out" ;; esac
{ echo "$work/Příliš žluťoučký kůň.vx6"; printf '1\n16\n1\n16\n1\n%s\n\n0\n%s\n\n5\n\n0\n' "$work/v.lay" "$work/log.txt"; } >"$work/úloha.txt"
out=$("$tool" "$work/úloha.txt" 2>&1); rc=$?
[ "$rc" = 4 ] || fail "a job on no drawing ended with $rc: $out"
case "$out" in *"výkres $work/Příliš žluťoučký kůň.vx6 nelze otevřít"*) ;; *) fail "a job on no drawing reads: $out" ;; esac
printf '%s\n' "$out" | grep -a -i -w -E 'usage|the|not|cannot|solid|fault|face|result' && fail "English left in: $out"
if [ -n "$proto" ]; then
  cp "$proto" "$work/Příliš žluťoučký kůň.vx6" || fail "no prototype drawing $proto"
  out=$("$tool" "$work/úloha.txt" 2>&1); rc=$?
  [ "$rc" = 4 ] || fail "a job on the drawing ended with $rc: $out"
  case "$out" in *"není těleso"*) ;; *) fail "the drawing in $work did not open: $out" ;; esac
fi
echo ok
