#!/usr/bin/env bash
# The 3D creation and edit commands with real X events on a virtual display:
# Pohled > 3D pohled, Shift+F10 the 3D menu (in the plan) and
# Shift+F10 its page of 3D shapes. F1 starts the 3D lines: F5 from the base
# to the top height, two clicks make a rising line. F7 the cylinders: the
# height (Shift+F4) and a circle from two points (F5 of the arc input). On
# the first page F2 copies in 3D: two clicks give the displacement, a click
# on the line copies it; F3 turns the copy a quarter round its middle, F6
# halves the cylinder about its centre, F4 mirrors the first line and F5
# stretches its upper end. F6 of the 3D view shows the isometric view of
# the three. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2e3DDraw$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
page1="Vyberte funkci 3D"
shapes="Vyberte 3D tvar"

new_drawing "$name"
park
shot empty
shapes_page

# A 3D line rising from the base to the top height.
xdotool key F1
expect_prompt "3D čára: počáteční bod"
xdotool key F5
expect_info "Čára od základní výšky"
work_click 100 300
expect_prompt "3D čára: koncový bod"
work_click 300 150
expect_prompt "3D čára: počáteční bod"
park
settled_shot line3d
expect_changed empty line3d 60 120 280 220 100 "the 3D line is not drawn"
xdotool key shift+F10
expect_prompt "$shapes"

# A cylinder 100 high on a circle through two points.
cylinder_from_shapes_page 378 329 378 266
park
settled_shot cylinder
expect_changed line3d cylinder 0 30 "$area_w" $((area_h - 60)) 100 "the cylinder is not drawn"
xdotool key shift+F10
expect_prompt "$shapes"

# The first page, F2: the 3D copy of the line moved right.
xdotool key shift+F10
expect_prompt "$page1"
xdotool key F2
expect_prompt "Kopie 3D: první bod vektoru posunu"
work_click 126 77
expect_prompt "Kopie 3D: druhý bod vektoru posunu"
work_click 252 77
expect_info "Délka posunu kopie"
work_click 190 266
park
settled_shot copied
expect_changed cylinder copied 0 30 "$area_w" $((area_h - 60)) 50 "the 3D copy is not drawn"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$page1"

# F3: the copy turned a quarter about z round its middle.
xdotool key F3
expect_prompt "Otočení 3D: střed otáčení"
xdotool key shift+F7
sleep 0.3
xdotool type 90
xdotool key Return
expect_info "kolem osy z"
work_click 316 266
expect_prompt "Vyberte prvek k otočení"
work_click 316 266
expect_info "Otočen"
park
settled_shot turned
expect_changed copied turned 240 190 150 150 50 "the copy is not turned"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$page1"

# F6: the cylinder halved about its centre (Shift+F7: all factors 0.5).
xdotool key F6
expect_prompt "Změna velikosti 3D: střed"
xdotool key shift+F7
expect_info "Faktory"
work_click 378 329
expect_prompt "Vyberte prvek ke změně velikosti"
work_click 378 266
expect_info "Změněna velikost"
park
settled_shot halved
expect_changed turned halved 300 250 160 160 100 "the cylinder is not halved"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$page1"

# F4: the first line mirrored about the upright line through its top end.
xdotool key F4
expect_prompt "Zrcadlení 3D: první bod"
work_click 253 77
expect_prompt "Zrcadlení 3D: druhý bod"
work_click 253 329
expect_prompt "Vyberte prvek k zrcadlení"
work_click 190 266
expect_info "Zrcadlen"
park
settled_shot mirrored
expect_changed halved mirrored 100 180 300 170 100 "the line is not mirrored"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$page1"

# F5: the upper ends of the mirrored line and of the turned copy stretched
# up by a window round them.
xdotool key F5
expect_prompt "Protažení 3D: první bod"
work_click 126 329
expect_prompt "Protažení 3D: druhý bod"
work_click 126 202
expect_info "Délka posunu protažení"
expect_prompt "Protažení 3D: první roh okna"
work_click 126 77
expect_prompt "Protažení 3D: protější roh okna"
work_click 379 329
expect_info "2 prvky"
park
settled_shot stretched
expect_changed mirrored stretched 220 50 180 180 60 "the line is not stretched"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$page1"

# Shift+F8 leaves the 3D menu; the isometric view of the three.
xdotool key shift+F8
sleep 0.5
isometric_view
settled_shot isometric
expect_changed stretched isometric 0 30 "$area_w" $((area_h - 60)) 200 "the isometric view looks like the plan"
echo "ok"
