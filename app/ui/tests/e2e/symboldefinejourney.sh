#!/usr/bin/env bash
# A library symbol given a new body and its attribute edited from the symbol
# menu with real X events on a virtual display. A page of 2 x 2 cells names
# the window symbol OKNO, whose file (a frame with a mullion and the
# attribute VYROBCE "okna") lies beside it. The page shows in the right
# quarter of the work window with the window in its first cell. A rectangle
# is drawn; Definice (F9) takes the cell, one side of the rectangle and its
# insertion point: the side leaves the drawing, the cell shows the new
# body, the symbol file is written with its attribute kept. Zpět and Obnov
# bring the side back and take it again. Atributy (Shift+F8) on the cell
# shows VYROBCE on F1; a Czech value typed there is written into the symbol
# file in the drawing's code page. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with
# Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSymDef$$"
page="Okna žluť$$.pag"
pages=$(realpath "$home/dwg")
sym="$pages/OKNO.SM6"
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$pages/$page" "$sym"
}
root="Počáteční bod čáry nebo funkční klávesa"
menu400="Zvolte funkci knihovny symbolů"
value="Příliš žluťoučký kůň úpěl"
cp "$e2e_dir/data/OKNO.SM6" "$sym"
printf 'Voxtrel symbol library page\r\n\r\n2\r\n2\r\n*\r\n%s\r\n' "$pages/OKNO" >"$pages/$page"
# True when the symbol file holds the bytes of text `$1` in the drawing's
# code page (OEM 852).
file_holds() {
  /usr/bin/python3 - "$sym" "$1" <<'PY'
import sys
sys.exit(0 if sys.argv[2].encode("cp852") in open(sys.argv[1], "rb").read() else 1)
PY
}

new_drawing "$name"
park
# The rectangle's corners snap to the grid points at 126 and 252 pixels.
rectangle_from_polygon_key 100 100 200 160
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot drawn
# The symbol menu (Shift+F10, F4) on the page.
xdotool key shift+F10
xdotool key F4
file_into_dialog "$pages/$page" "the symbol menu"
expect_prompt "$menu400"
park
settled_shot shown
strip_x=$(( area_w * 3 / 4 + 2 ))
strip_w=$(( area_w - strip_x - 2 ))
cell_x=$(( strip_x + strip_w / 4 ))
cell_y=$(( area_h / 4 ))
# The cell's picture: the frame with its mullion, fitted into the cell.
expect_lit shown "$strip_x" 8 $(( strip_w / 2 - 4 )) $(( area_h / 2 - 16 )) 40 "the page's first cell shows no window"
# The drawing beside the page keeps its scale: the rectangle is where it was.
[ "$(changed_pixels drawn shown 100 60 180 170)" -le 10 ] || fail "the drawing moved when the page was shown"
before=$(md5sum <"$sym")

# Definice: the cell, a side of the rectangle, Hotovo (Shift+F8), the
# insertion point at its lower left corner.
xdotool key F9
expect_prompt "Ukažte na stránce symbol, který se nově definuje"
work_click "$cell_x" "$cell_y"
expect_prompt "prvků nového těla symbolu"
work_click 126 140
expect_info "Vybrané prvky jsou zvýrazněny"
xdotool key shift+F8
expect_prompt "Vložný bod symbolu"
work_click 126 203
expect_prompt "$menu400"
park
settled_shot redefined
expect_changed shown redefined 100 60 180 170 40 "the side taken into the symbol still shows in the drawing"
expect_changed shown redefined "$strip_x" 8 $(( strip_w / 2 - 4 )) $(( area_h / 2 - 16 )) 40 \
  "the cell still shows the old body"
[ "$(md5sum <"$sym")" != "$before" ] || fail "the symbol file was not written"
file_holds VYROBCE || fail "the symbol file lost its attribute"
# Zpět: the side is back in the drawing; Obnov takes it again.
menu Úpravy 0
park
settled_shot undone
[ "$(changed_pixels drawn undone 100 60 180 170)" -le 10 ] || fail "the undo did not bring the side back"
menu Úpravy 1
park
settled_shot redone
[ "$(changed_pixels redefined redone 100 60 180 170)" -le 10 ] || fail "the redo did not take the side again"

# Atributy: the cell's symbol, VYROBCE on F1, a Czech value.
xdotool key shift+F8
expect_prompt "Ukažte symbol, jehož atributy se upraví"
work_click "$cell_x" "$cell_y"
expect_prompt "Zvolte atribut klávesou"
shot attributes
[[ "$(key_text attributes 0)" == *ROBCE* ]] || fail "F1 does not offer the attribute VYROBCE: $(key_text attributes 0)"
xdotool key F1
expect_prompt "VYROBCE"
xdotool key End
for _ in $(seq 6); do xdotool key BackSpace; done
xdotool type --delay 80 "$value"
sleep 0.3
xdotool key Return
expect_prompt "Zvolte atribut klávesou"
file_holds "$value" || fail "the symbol file does not hold the typed value"
xdotool key shift+F10
expect_prompt "Ukažte symbol, jehož atributy se upraví"
xdotool key shift+F10
expect_prompt "$menu400"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
