#!/usr/bin/env bash
# The solid modeller's own messages are Czech: started without a job, with a
# job that is no job, and with a job naming a drawing that is not there.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
case "$out" in *"nelze otevřít"*) ;; *) fail "a job on no drawing reads: $out" ;; esac
printf '%s\n' "$out" | grep -a -i -w -E 'usage|the|not|cannot|solid|fault|face|result' && fail "English left in: $out"
echo ok
