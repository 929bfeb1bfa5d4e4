#!/usr/bin/env bash
# Every manual page formats with groff and man without a warning, and names
# the program's exit codes.
# Exit 77 when groff is missing.
set -uo pipefail
dir="$1"
command -v groff >/dev/null || exit 77
n=0
for page in "$dir"/*.1; do
  n=$((n + 1))
  err=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$err" ] || { echo "$page: $err"; exit 1; }
  if command -v man >/dev/null; then
    err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$err" ] || { echo "$page: $err"; exit 1; }
  fi
  grep -q '^\.SH JMÉNO' "$page" || { echo "$page has no Czech NAME section"; exit 1; }
  grep -q '^\.SH NÁVRATOV' "$page" || { echo "$page names no exit codes"; exit 1; }
done
[ "$n" -ge 4 ] || { echo "only $n manual pages in $dir"; exit 1; }
echo ok
