#!/usr/bin/env bash
# Tori and domes from the 3D menu with real X events on a virtual display:
# Pohled > 3D pohled, Shift+F10 the 3D menu (in the plan) and Shift+F10 its
# page of 3D shapes. Shift+F2 starts the tori: F9 the tube radius, F5 of the
# circle input a centre and a point on the circle. Shift+F1 the domes:
# Shift+F1 the whole sphere, a circle beside the torus. Leaving the menu,
# F6 of the 3D view shows the isometric view of both, and its clip box
# (Shift+F7) keeps only the torus.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSolids$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
page1="Vyberte funkci 3D"
shapes="Vyberte 3D tvar"

# Ortho off first (its switch in the side bar), so that no point is squared
# to an earlier one; the points lie on the snap grid (100 mm).
# A torus of a tube of radius 2 round a circle of 100 mm.
torus_from_shapes_page "$name"
xdotool key shift+F10
expect_prompt "$shapes"

# A whole sphere beside it.
xdotool key shift+F1
expect_prompt "kopule"
xdotool key shift+F1
expect_info "Celá koule"
xdotool key F5
sleep 0.5
work_click 378 203
expect_prompt "Zadejte bod na obvodu"
work_click 378 329
park
settled_shot dome
expect_changed torus dome 270 80 160 240 150 "the dome is not drawn"
xdotool key shift+F10
expect_prompt "$shapes"
xdotool key shift+F10
expect_prompt "$page1"

# Shift+F8 leaves the 3D menu; the isometric view of both.
xdotool key shift+F8
sleep 0.5
isometric_view
settled_shot isometric
expect_changed dome isometric 0 30 "$area_w" $((area_h - 60)) 300 "the isometric view looks like the plan"

# Shift+F7 of the 3D view: its clip box. F2 gives the rectangle round the
# torus in the plan, F4 and F5 the heights below and above it; Shift+F10
# goes back to the isometric view and F1 switches the clip on: the dome
# is cut away.
xdotool key shift+F7
expect_prompt "Vyberte funkci ořezu"
xdotool key F2
expect_prompt "první roh"
work_click 0 203
expect_prompt "protější roh"
work_click 252 448
expect_prompt "první roh"
xdotool key F4
sleep 0.3
xdotool type -- -500
xdotool key Return
sleep 0.3
xdotool key F5
sleep 0.3
xdotool type 500
xdotool key Return
expect_prompt "první roh"
xdotool key shift+F10
expect_prompt "Vyberte funkci ořezu"
xdotool key F1
expect_info "Ořez pohledu zapnut"
park
settled_shot clipped
expect_changed isometric clipped 176 72 240 240 300 "the dome is not cut away"
xdotool key shift+F10
expect_prompt "Klikněte do kompasu"
echo "ok"
