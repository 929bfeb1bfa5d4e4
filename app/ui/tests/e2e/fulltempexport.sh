#!/usr/bin/env bash
# The export and the thumbnailer with the program's folder of temporary
# files full (a small file system of its own there, filled so that only N
# blocks are left, N from none up to room for the whole run): every run
# either writes its output whole (code 0) or ends 3 naming the output and
# why (the font store, the drawing's work copy or the driver's pen table
# cannot be written there), keeps the older output, never calls the pen
# table missing (it is there) and leaves no work folder. No display is
# needed. Exit 77: not root (the file system cannot be mounted), or Xvfb
# or xdotool missing (the shared steps need them).
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
temp="$home/tmp"
mkdir -p "$temp"
mount -t tmpfs -o size=1m tmpfs "$temp" 2>/dev/null || exit 77
trap 'umount "$temp" 2>/dev/null; cleanup' EXIT
thumb="$home/archdesk-thumbnailer"
dwg="$work/Příliš žluťoučký kůň.vx6"
cp "$home/default/VYKRES.vx6" "$dwg" || fail "no prototype drawing"
out="$work/výstup.pdf" png="$work/náhled.png"
seen_fonts="" seen_pens="" seen_written=""
for n in $(seq 0 40); do
  rm -f "$temp/výplň"
  dd if=/dev/zero of="$temp/výplň" bs=4096 2>/dev/null
  size=$(stat -c %s "$temp/výplň")
  truncate -s $((size > n * 4096 ? size - n * 4096 : 0)) "$temp/výplň"
  echo "starý výstup" >"$out"
  env -u DISPLAY "$exe" --export pdf --output "$out" "$dwg" 2>"$work/err"
  rc=$?
  said=$(tr '\n' ' ' <"$work/err")
  case "$rc" in
    0) [ -z "$seen_written" ] && seen_written=$n
       head -c 5 "$out" | grep -q "%PDF-" || fail "$n blocks: code 0 without a PDF" ;;
    3) grep -q "výstup „$out“ nelze zapsat" "$work/err" || fail "$n blocks: code 3 without naming the output: $said"
       [ "$(cat "$out")" = "starý výstup" ] || fail "$n blocks: the older output changed"
       grep -q "úložiště písem" "$work/err" && seen_fonts=$n
       grep -q "tabulku per .* nelze zapsat pro ovladač" "$work/err" && seen_pens=$n ;;
    *) fail "$n blocks: code $rc: $said" ;;
  esac
  grep -q "chybí" "$work/err" && fail "$n blocks: the pen table that is there is called missing: $said"
  [ -z "$(find "$temp" -mindepth 1 -maxdepth 1 -name 'archdesk-vyvoz-*')" ] || fail "$n blocks: a work folder is left"
  # The thumbnailer alike (it takes no pen table).
  rm -f "$png"
  env -u DISPLAY "$thumb" -s 64 "$dwg" "$png" 2>"$work/err"
  rc=$?
  [ "$rc" = 0 ] || [ "$rc" = 3 ] || fail "$n blocks: the thumbnailer ended $rc: $(cat "$work/err")"
  [ "$rc" = 3 ] && [ -e "$png" ] && fail "$n blocks: the thumbnailer ended 3 and left a picture"
done
[ -n "$seen_fonts" ] || fail "no run met the font store that cannot be written"
[ -n "$seen_pens" ] || fail "no run met the pen table that cannot be written for the driver"
[ -n "$seen_written" ] || fail "no run had room enough to write its output"
echo "PASS (font store up to $seen_fonts blocks, pen table up to $seen_pens, written from $seen_written)"
