#!/usr/bin/env bash
# Symbols replaced and purged from the symbol menu with real X events on a
# virtual display: a DXF file with two blocks, a window (a line under a
# circle) placed twice and a door (an L of two lines) between them, is
# imported through the file menu; a new library page with a Czech name is
# opened. Nahradit (F8): F1 takes every symbol, a click on the door makes it
# the new symbol, F8 replaces in the whole drawing: the windows' circles go
# and three doors show. Vyčistit (F10): after yes the window's definition,
# used no more, is removed and the info line says so; Zpět (undo) brings the
# windows back. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing. Before that, Jméno (F7) names the door picked in the drawing,
# and Načíst (Shift+F1) for all instances keeps the symbols it finds no
# file for. The page covers the right quarter of the window, where the
# second window stands: it is looked at once the page is hidden (F2).
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSymSwap$$"
page="Záměna žluť$$.pag"
pages=$(realpath "$home/dwg")
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$pages/$page"
}
menu400="Zvolte funkci knihovny symbolů"
plan="$work/okna a dveře.dxf"
cp "$e2e_dir/data/symbolswap.dxf" "$plan"

dxf_import_zoom_all "$name" "$plan"
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
# The plan comes in at its millimetres, where the grid shows: its dots go,
# and only the drawing's own colour (pen 7 of the file, orange) is counted.
grid_dots_off
pen=250,120,0
# The file's layer OKNA (after the drawing's own) made current, so that
# picks find its symbols.
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
shot layers
xdotool key F2
expect_prompt "Hladiny: zvolte operaci"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
# The symbol menu (F4 of the root menu's second page, where the layer menu
# left it) on a new page.
xdotool key F4
file_into_dialog "$pages/$page" "the symbol menu"
expect_prompt "Založit novou stránku knihovny"
xdotool key F5
expect_prompt "Jméno pole atributu"
xdotool key shift+F10
expect_prompt "$menu400"
park
settled_shot shown
# As in the import: the drawing spans 9 m with its margin; world x to
# pixels, the row of the instances' base lines at the door's middle.
span=9540
scale_px() { echo $(( $1 * area_w / span )); }
px() { echo $(( area_w / 2 + $(scale_px $(( $1 - 4500 ))) )); }
# shellcheck disable=SC2046
set -- $(shotpy rows "$work/shown.ppm" "$(px 4500)" 5 $pen)
[ $# -ge 1 ] || fail "no base line of the door at column $(px 4500) (picture shown)"
base=${!#}
# Lit pixels inside a window's circle (centre 500 mm right of and above its
# origin, radius 300 mm: a box round its ring) and on the upright line of a
# door at the origin.
circle() {
  local r; r=$(scale_px 400)
  shotpy lit "$work/$1.ppm" $(( $(px $(($2 + 500))) - r )) $(( base - $(scale_px 500) - r )) $((2 * r)) $((2 * r)) $pen
}
upright() { shotpy lit "$work/$1.ppm" $(( $(px "$2") - 3 )) $(( base - $(scale_px 800) )) 7 $(scale_px 600) $pen; }
for x in 0; do
  [ "$(circle shown $x)" -ge 10 ] || fail "the window at x = $x mm shows no circle before the replacement"
  [ "$(upright shown $x)" -le 3 ] || fail "the window at x = $x mm shows an upright line before the replacement"
done

# F7 Jméno: the door picked on its base line is named on the info line.
xdotool key F7
expect_prompt "Ukažte symbol na stránce nebo ve výkresu"
work_click "$(px 4500)" "$base"
expect_info "Symbol DVERE"
xdotool key shift+F10
expect_prompt "$menu400"

# Shift+F1 Načíst, F1 all: the imported symbols have no symbol files, so
# each is told and kept; the menu comes back with the drawing as it was.
xdotool key shift+F1
expect_prompt "Ukažte symbol na stránce, který se znovu načte"
xdotool key F1
expect_prompt "Znovu načíst ze souborů symboly všech vložení"
xdotool key F5
expect_prompt "$menu400"
expect_info "Symbol nelze znovu načíst"
park
settled_shot reloaded
for x in 0; do
  [ "$(circle reloaded $x)" -ge 10 ] || fail "the window at x = $x mm went in the reload that found no file"
done

# F8 Nahradit: F1 every symbol, the door picked on its base line as the new
# one, F8 the whole drawing.
xdotool key F8
expect_prompt "Ukažte symbol, který se nahradí"
xdotool key F1
expect_prompt "Ukažte nový symbol"
work_click "$(px 4500)" "$base"
expect_prompt "k nahrazení symbolů"
xdotool key F8
sleep 0.5
xdotool key shift+F10
expect_prompt "$menu400"
park
settled_shot replaced
for x in 0; do
  [ "$(circle replaced $x)" -le 3 ] || fail "the window at x = $x mm still shows its circle after the replacement"
  [ "$(upright replaced $x)" -ge 10 ] || fail "no door's upright line at x = $x mm after the replacement"
done
[ "$(upright replaced 4000)" -ge 10 ] || fail "the door itself went in the replacement"

# F10 Vyčistit: the window's definition, used no more, goes after yes.
xdotool key F10
expect_prompt "Odstranit nepoužité definice symbolů?"
xdotool key F5
expect_info "1 nepoužitá definice symbolu odstraněna"
shot purged
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
# Úpravy > Zpět twice: the purge, then the replacement undone; the windows
# show again, drawn from their definition put back.
menu Úpravy 0
sleep 0.5
menu Úpravy 0
park
settled_shot undone
[ "$(circle undone 0)" -ge 10 ] || fail "the window at x = 0 mm did not come back with the undo"
# The page hidden (Skrýt, F2 of the symbol menu): the drawing has the whole
# window again, and the window at the right shows too. The root menu is
# on its second page, where F4 is the symbol menu.
xdotool key F4
expect_prompt "$menu400"
xdotool key F2
park
settled_shot hidden
for x in 0 8000; do
  [ "$(circle hidden $x)" -ge 10 ] || fail "the window at x = $x mm does not show with the page hidden"
done
echo "ok"
