#!/usr/bin/env bash
# The folder choice on the function keys from the real window on a virtual
# display: Nástroje > Moduly, the journey's macro program chosen in the
# module selection; the macro asks for a folder from a start folder with two
# subfolders. The keys offer the root, the home folder, the way up and the
# two subfolders (read by OCR); F5 descends into SKLEP, whose own subfolder
# then stands on the keys; Shift+F10 takes it, and the macro writes the
# chosen folder to a text file. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract missing.
set -uo pipefail
exe="$1"
gen="${2:-$(dirname "$exe")/dialogmacro}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePickDir$$"
# The start folder lies in the program's folder, not under the temporary
# folder: the info line shows as much of a line as its width holds, so the
# folder is read whole only when it fits, wherever TMPDIR lies.
start="$(cd "$home" && pwd)/stavba/"
mkdir -p "$start/PATRO1" "$start/SKLEP/KOTELNA"
result="$(cd "$home" && pwd)/dwg/${name}.TXT"
macro_program E2EDIR
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  macro_cleanup
}
"$gen" "$program" "$result" "$start" || fail "the macro program was not written"

new_drawing "$name"
choose_module E2EDIR
expect_info "Složka: $start"
shot listed
for k in "3 PATRO1" "4 SKLEP"; do
  set -- $k
  read_key=$(key_text listed "$1")
  shotpy match "$2" "$read_key" >/dev/null || fail "F$(($1 + 1)) does not offer $2 but reads \"$read_key\""
done
# F5: into SKLEP; its subfolder on F4 after the root, home and up entries.
xdotool key F5
expect_info "Složka: ${start}SKLEP/"
shot descended
read_key=$(key_text descended 3)
shotpy match KOTELNA "$read_key" >/dev/null || fail "in SKLEP F4 does not offer KOTELNA but reads \"$read_key\""
# Shift+F10: SKLEP taken; the macro writes it and ends.
xdotool key shift+F10
for _ in $(seq 50); do [ -s "$result" ] && break; sleep 0.1; done
[ -f "$result" ] || { shot nofile; fail "the macro wrote no file"; }
got=$(tr -d '\r\n' <"$result")
[ "$got" = "${start}SKLEP/" ] || fail "the macro got the folder \"$got\", not ${start}SKLEP/"
shot after
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
