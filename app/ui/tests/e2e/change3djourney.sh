#!/usr/bin/env bash
# 3D change and explode with real X events on a virtual display: a torus
# from the 3D menu's page of shapes; F8 of the 3D menu's first page
# changes its segments round the axis to 4 (Shift+F3) with a pick on it.
# After Shift+F8 leaves the 3D menu, Úpravy 3D > 3D rozložit explodes the
# torus into 3D lines, and Úpravy 3D > 3D smazat with a pick on the torus
# takes one of its lines away, not the whole torus.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eChange3D$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
page1="Vyberte funkci 3D"
shapes="Vyberte 3D tvar"

# A torus of a tube of radius 2 round a circle of 100 mm, in the 3D view.
torus_from_shapes_page "$name"
xdotool key shift+F10
expect_prompt "$shapes"
xdotool key shift+F10
expect_prompt "$page1"

# F8: the change. Shift+F3 the segments round the axis, 4; a pick on the
# torus makes it a square ring.
xdotool key F8
expect_prompt "ke změně vlastností"
xdotool key shift+F3
expect_prompt "Zadejte počet dělení otáčky"
xdotool type 4
xdotool key Return
expect_prompt "ke změně vlastností"
work_click 252 329
expect_info "Změněn toru"
park
settled_shot changed
expect_changed torus changed 0 200 260 250 150 "the torus keeps its segments"
xdotool key shift+F10
expect_prompt "$page1"

# Shift+F8 leaves the 3D menu; Úpravy 3D > 3D rozložit, a pick on the ring.
xdotool key shift+F8
sleep 0.5
menu Úpravy3D 8
expect_prompt "k rozložení"
work_click 252 329
expect_info "Rozložen toru"
park
settled_shot exploded
xdotool key shift+F10
sleep 0.5

# Úpravy 3D > 3D smazat, a pick on the ring: one line goes, the rest stays.
menu Úpravy3D 0
expect_prompt "k vymazání"
work_click 252 329
park
settled_shot erased
expect_changed exploded erased 0 200 260 250 20 "no line of the exploded torus is erased"
expect_changed empty erased 0 200 260 250 150 "the whole torus is erased"
xdotool key shift+F10
echo "ok"
