#!/usr/bin/env bash
# The scale table saved to a list file and loaded from it, with real X
# events on a virtual display: Nástroje > 2D parametry, F4 the value tables,
# F1 the scales; F6 saves them through the save dialog under a Czech name,
# F7 loads that file through the open dialog, F1 shows the scales on the
# keys; the info line names the file. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eLists$$"
lists=$(realpath "$home/tmp")
# The journey's home is a folder of its own, so the name needs no number
# to be unique (digits beside "ť" were misread by OCR for some numbers).
list="Měřítka žluťoučká"
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$lists/$list.LST"
}
root="Počáteční bod čáry nebo funkční klávesa"
scales="Tabulka měřítek: zvolte funkci"

new_drawing "$name"
park
menu Nástroje 2
expect_prompt "Zvolte nastavení výkresu"
xdotool key F4
expect_prompt "Zvolte tabulku hodnot"
xdotool key F1
expect_prompt "$scales"
shot scales

# F6: saved under a Czech name; the extension is added.
xdotool key F6
file_into_dialog "$lists/$list" "the save key"
expect_prompt "$scales"
[ -s "$lists/$list.LST" ] || fail "the scale list was not written"
shot saved

# F7: loaded from the same file.
xdotool key F7
file_into_dialog "$lists/$list.LST" "the load key"
expect_prompt "$scales"
# The info line names the file in Czech.
expect_info "žluťoučká.LST načten"
shot loaded
# F1: the scales on the keys; any key back.
xdotool key F1
expect_prompt "Stiskněte libovolnou klávesu"
shot shown
xdotool key space
expect_prompt "$scales"
xdotool key shift+F10
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$root"
echo "PASS"
