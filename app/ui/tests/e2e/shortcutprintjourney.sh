#!/usr/bin/env bash
# The menus' shortcuts with real X key events, and printing to a file. In a
# new drawing from the start assistant's defaults: Alt+S (Úpravy >
# Protáhnout) and Alt+K (Úpravy > Opravit), whose letters the menu bar's
# "&Soubor" and "&Kreslení" underline too, each start their command (the
# prompt line says so); Alt+P (Soubor > Tisk, whose P "Ú&pravy" and
# "&Pohled" underline) starts the print, its info line naming the printer
# as one. In Soubor > Nastavení tiskárny "Do souboru" with the print file of the driver list, OK; F1 asks
# for the file's name, OK on the print information writes it: pdfinfo reads
# one page of the station's A4 sheet, lying as the standard sheets do (842 x 595 points), and the info line names
# the file and its folder. Exit 77: Xvfb, xdotool, ImageMagick, tesseract
# with Czech or pdfinfo missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdfinfo >/dev/null || exit 77
name="E2eZkratky$$"
extra_cleanup() {
  find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null
}
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
park
shot empty
expect_prompt "$root"

# The key with Alt: the item's command starts, not the menu-bar's menu
# (no menu opens), and Ctrl+C breaks it off.
alt_key() {
  xdotool key "$1"
  sleep 0.5
  local m
  m=$(other_window --classname . 3)
  [ -z "$m" ] || { xdotool key Escape; fail "$1 opened a menu"; }
  expect_prompt "$2"
  xdotool key ctrl+c
  expect_prompt "$root"
}
alt_key alt+s "Zadejte výchozí bod posunu"
alt_key alt+k "Vyberte funkci"

# Alt+P: Tisk. The plot menu asks, and the info line names the printer as
# a printer, not as a plotter.
xdotool key alt+p
expect_prompt "Zvolte funkci kreslení"
expect_info "Tiskárna: PDF"
xdotool key shift+F10
expect_prompt "$root"

# Soubor > Nastavení tiskárny: "Do souboru" and the print file.
print_setup_open
window_shot "$form" setup-opened 0.2
# "Do souboru", then the driver list's last entry, the print file.
click_at "$form" 340 89
sleep 0.3
click_at "$form" 420 48
sleep 0.3
xdotool key End Return
sleep 0.3
window_shot "$form" setup-to-file 0.2
click_at "$form" 360 448
wait_closed "$form" "print setup"
xdotool key alt+p
expect_prompt "Zvolte funkci kreslení"
expect_info "Do souboru: Tiskový soubor Windows"
park
shot plot-menu

# F1: the file's name in a folder of the journey's own, then OK on the
# print information form. The folder lies in the program's folder, not
# under the temporary folder: the info line shows as much of a line as its
# width holds and ends a longer one with " ...", so the folder's last name
# is read only when the whole folder fits, wherever TMPDIR lies.
out="$(cd "$home" && pwd)/tisky"
mkdir -p "$out"
before=$(date +%s)
sleep 1
xdotool key F1
file_into_dialog "$out/kopie" "F1 of the print to a file"
info=$(wait_dialog "Informace")
[ -n "$info" ] || fail "the file's name was followed by no print information form"
sleep 0.6
print_to_pdf "$info" "$out" 1
[ "$(basename "$pdf")" = kopie.pdf ] || fail "the file written is $pdf, not kopie.pdf"
size=$(pdfinfo "$pdf" | awk '/^Page size:/ {printf "%.0f x %.0f", $3, $5}')
[ "$size" = "842 x 595" ] || fail "the page is $size points, not the station's A4 sheet (842 x 595)"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "$pages pages, not 1"
expect_info "kopie.pdf ve složce"
grep -q "tisky" <<<"$line_read" || fail "the info line names no folder: \"$line_read\""
park
shot printed
echo "ok"
