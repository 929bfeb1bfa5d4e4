#!/usr/bin/env bash
# A cylinder cut out of a box with real X events on a virtual display: a
# vertical box (Kreslení 3D > Kvádr) and a cylinder on the 3D shapes page
# (F7) whose centre lies on the box's right side; Úpravy 3D > Operace s
# tělesy, F1 (difference), the box and then the cylinder picked: the suite's
# modeller hands back the box with a half-round notch. The cylinder's half
# outside the box and the box's side inside the cylinder are gone, the
# notch's round side stays.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSolidCut$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
shot empty
vertical_boxes_of_height 100
# The snap to the grid off (its switch works while a point is asked).
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
work_click 100 100
work_click 300 300
expect_info "Plocha"
xdotool key ctrl+c
# A cylinder 100 high about the middle of the box's right side.
shapes_page
cylinder_from_shapes_page 300 200 300 140
park
settled_shot before
expect_changed empty before 300 140 70 120 50 "the cylinder is not drawn"
menu Úpravy3D 9
expect_prompt "Vyberte první těleso"
xdotool key F1
work_click 100 200
expect_prompt "Vyberte druhé těleso"
work_click 360 200
expect_prompt "Vyberte první těleso"
park
settled_shot cut
# The cylinder's half outside the box is gone ...
expect_changed before cut 310 140 60 120 50 "the cylinder's half outside the box is still drawn"
# ... and so is the box's side inside it.
expect_changed before cut 294 160 12 80 15 "the box's side inside the cylinder is still drawn"
expect_dark cut 312 150 50 100 "something of the cylinder is left outside the box"
# The notch's round side inside the box.
expect_lit cut 245 150 45 100 20 "the notch in the box is not drawn"
xdotool key shift+F10
echo "ok"
