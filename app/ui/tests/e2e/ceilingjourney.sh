#!/usr/bin/env bash
# A ceiling from a drawn contour with real X events on a virtual display:
# a rectangle of four lines (Kreslení > Mnohoúhelník, F10), the ZAK switch,
# Architektura > Strop (its prompt read by OCR), F6 the contour mode (the
# info line says so) and a click inside the rectangle; a small ceiling drawn
# inside becomes the big one's void (F9) and is removed again (F8). The ceiling lies on
# the lines, so Úpravy > Smazat at the left side takes one of the two away
# and the side still shows; a second Smazat there leaves it dark. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eCeiling$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry"

new_drawing "$name"
park
shot empty
rectangle_from_polygon_key 300 260 120 100
xdotool key shift+F10
expect_prompt "$root"
park
shot rectangle
expect_lines rectangle 170 20 2 "the rectangle has not two upright sides"
read -r x1 x2 <<<"$lines"
expect_lines rectangle $(((x1 + x2) / 2)) 20 2 "the rectangle has not two level sides" across
read -r top bottom <<<"$lines"

click_at "$win" 660 266
expect_info "ZAK zapnut"
menu Architektura 6
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
xdotool key F6
expect_info "Hranice místnosti se hledá podle kreslených čar"
work_click $(((x1 + x2) / 2)) 180
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
# A small square ceiling inside it (F7, four points, Shift+F10 closes it),
# then F9: the big ceiling picked at its top side, the square picked becomes
# its void (the info line says so); F8 and a click on the void remove it.
# The snap to the grid off, so that the square's corners land where clicked.
mid=$(((x1 + x2) / 2))
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
xdotool key F7
for p in "$((mid - 20)) 160" "$((mid + 20)) 160" "$((mid + 20)) 200" "$((mid - 20)) 200"; do
  work_click $p
done
xdotool key shift+F10
sleep 0.5
xdotool key shift+F10
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
xdotool key F9
expect_prompt "Ukažte strop:"
work_click "$mid" "$top"
expect_prompt "Vybrané křivky se stanou otvory stropu"
work_click "$mid" 160
expect_info "Přidán jeden otvor."
park
shot void
expect_lit void $((mid - 22)) 158 44 4 10 "the void's side does not show"
xdotool key F8
expect_prompt "Ukažte otvor, který se odebere:"
work_click "$mid" 160
expect_info "Otvor odebrán."
xdotool key shift+F10
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
click_at "$win" 651 287
expect_info "Rastr pro uchopení zapnut"
# Back through the walls menu to the root.
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
xdotool key shift+F10
expect_prompt "$root"

# Three entities on the left side: the bottom and left lines of the contour and the ceiling.
erase_left() {
  menu Úpravy 4 1
  expect_prompt "Vyberte prvek k vymazání"
  work_click "$x1" 180
  xdotool key shift+F10
  expect_prompt "$root"
  park
  shot "$1"
}
# The click takes the contour's lines first (the bottom, then the left
# side), each erase drawing again the ceiling's edge that lay under the line;
# the third takes the ceiling itself.
erase_left erased1
expect_lit erased1 $((x1 - 2)) 150 5 60 20 "the left side went with one erase: no ceiling lay on it"
erase_left erased2
expect_lit erased2 $((x1 - 2)) 150 5 60 20 "the ceiling's edge under the erased line is not drawn again"
erase_left erased3
expect_dark erased3 $((x1 - 2)) 150 5 60 "the left side still shows after the ceiling was erased"
echo "ok"
