#!/usr/bin/env bash
# The solid operations with real X events on a virtual display: a face is
# drawn from the 3D shapes page's face menu (F2, F1, four points); Úpravy 3D
# > Operace s tělesy (Shift+F8 of the shapes page) opens the solid menu, F8 groups the picked face into a
# solid made of faces, F9 has the suite's modeller measure it (its surface
# on the info line) and F6, F1 adds its centre of gravity as a point. Then
# two overlapping boxes (Kreslení 3D > Kvádr) are united (F3 of the solid
# menu): the edges of each box inside the other are gone.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSolidOps$$"
extra_cleanup() {
  [ -n "${E2E_KEEP:-}" ] && cp "$work"/*.p[np][gm] "$E2E_KEEP"/ 2>/dev/null
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
}

new_drawing "$name"
park
shot empty
shapes_page
xdotool key F2
sleep 0.5
xdotool key F1
work_click 100 100
work_click 300 100
work_click 300 300
work_click 100 300
xdotool key shift+F10
expect_info "Plocha"
park
settled_shot face
expect_changed empty face 60 60 280 280 100 "the face is not drawn"
# Úpravy 3D > Operace s tělesy (the shapes page's Shift+F8) from inside
# the face menu: the item leaves it first.
menu Úpravy3D 9
expect_prompt "Vyberte první těleso"
# F8: the face picked and grouped into a solid with Shift+F10.
xdotool key F8
work_click 200 100
xdotool key shift+F10
expect_info "1 plocha seskupena do tělesa"
xdotool key shift+F10
expect_prompt "Vyberte první těleso"

# F9: measured by the modeller; its surface and volume on the info line.
xdotool key F9
expect_prompt "Vyberte těleso z ploch k měření"
work_click 200 100
expect_info "Povrch"
park
settled_shot measured
# F6, F1: the centre of gravity becomes a point in the middle of the face.
xdotool key F6
expect_prompt "Těžiště"
xdotool key F1
park
settled_shot centre
expect_changed measured centre 180 180 40 40 3 "no point at the centre of gravity"
xdotool key shift+F10
xdotool key shift+F10
xdotool key shift+F10

# Two boxes, the second over the first's corner, united by the modeller.
vertical_boxes_of_height 100
# The snap to the grid off (its switch works while a point is asked).
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
work_click 280 40
work_click 370 130
expect_info "Plocha"
work_click 320 80
work_click 410 170
expect_info "Plocha"
xdotool key ctrl+c
park
settled_shot boxes
menu Úpravy3D 9
expect_prompt "Vyberte první těleso"
xdotool key F3
work_click 280 60
expect_prompt "Vyberte druhé těleso"
work_click 410 150
expect_prompt "Vyberte první těleso"
park
settled_shot united
# The second box's edges inside the first (x 320 and y 80 within it) are gone.
expect_changed boxes united 314 86 12 38 15 "the union kept the second box's edge x inside the first"
expect_changed boxes united 326 74 38 12 15 "the union kept the second box's edge y inside the first"
xdotool key shift+F10
echo "ok"
