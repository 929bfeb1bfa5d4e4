#!/usr/bin/env bash
# The plane view with real X events on a virtual display: two lines are
# drawn; Pohled > 3D pohled opens the 3D view menu, F10 the plane view,
# and three clicks give a plane whose first line runs up to the right: the
# view turns so that this line lies level (the drawing turns on the
# screen). Shift+F8 resets the 3D view to the plan orientation; Shift+F9
# stores the view under a Czech name, which the info line reports. F7 of
# the 3D view menu gives the elevation along a line picked in the plan. A cone
# frustum is built from Kreslení 3D > Komolý kužel and seen in the
# isometric view, a circle from Kreslení 3D > 3D oblouk, and a slab from
# Kreslení 3D > Deska, seen from above and in the isometric view; then a
# camera is placed and its perspective shown. After
# each step a picture of the window is taken and compared with the one
# before; the prompt and info lines are read by OCR. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePlane$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
view_prompt="Klikněte do kompasu"

new_drawing "$name"
work_click 100 350
work_click 350 350
work_click 350 150
xdotool key shift+F10
expect_prompt "$root"
park
shot lines

# The plane view from the 3D view menu.
menu Pohled 12
expect_prompt "$view_prompt"
xdotool key F10
expect_prompt "Zadejte první bod roviny"
work_click 100 350
expect_prompt "Zadejte druhý bod roviny"
work_click 350 150
expect_prompt "Zadejte třetí bod roviny"
work_click 100 150
expect_prompt "Zadejte první bod roviny"
park
shot turned
expect_changed lines turned 0 0 "$area_w" "$area_h" 20 "the view did not turn onto the plane"

# Shift+F8: the 3D view looks from above again.
xdotool key shift+F8
expect_info "Nastaven půdorys v prostorovém pohledu"
park
shot reset
expect_changed turned reset 0 0 "$area_w" "$area_h" 20 "the view was not reset to the plan orientation"

# Shift+F9: the view stored under a Czech name.
xdotool key shift+F9
expect_prompt "Zadejte jméno nového pohledu"
sleep 0.3
xdotool type "Příliš"
xdotool key Return
expect_info "Pohled Příliš je uložen"
expect_prompt "Zadejte první bod roviny"
park
shot saved

# Shift+F10 ends the plane view. F7 of the 3D view menu: the elevation
# along a line picked in the plan (F1, two points) looks along it.
xdotool key shift+F10
expect_prompt "$view_prompt"
xdotool key F1
park
shot plan
xdotool key F7
expect_prompt "Pohled ve směru přímky"
xdotool key F1
expect_prompt "Zadejte první bod přímky pohledu"
work_click 100 350
work_click 350 350
expect_prompt "Pohled ve směru přímky"
park
shot elevation
expect_changed plan elevation 0 0 "$area_w" "$area_h" 20 "the elevation looks like the plan"
xdotool key shift+F10
expect_prompt "$view_prompt"
xdotool key F1
park
shot plan_again
xdotool key shift+F10
xdotool key ctrl+c
expect_prompt "$root"

# Kreslení 3D > Komolý kužel: the base circle by its centre and a point
# (F5 of the arc input), the top centre off the base centre and a point
# of the top rim, all on the snap grid (100 mm); then the isometric view shows it standing.
# Ortho off first (its switch in the side bar), so that no point is squared
# to an earlier one.
click_at "$win" 128 340
menu Kreslení3D 9
expect_prompt "podstavy kužele"
xdotool key F5
work_click 252 329
work_click 378 329
expect_prompt "Zadejte střed horní podstavy"
work_click 252 203
expect_prompt "Zadejte bod na obvodu horní podstavy"
work_click 378 203
expect_prompt "podstavy kužele"
park
shot frustum
expect_changed plan_again frustum 100 60 300 300 20 "the cone frustum is not drawn"
xdotool key ctrl+c
expect_prompt "$root"
menu Pohled 12
expect_prompt "$view_prompt"
xdotool key F6
expect_info "izometrický"
park
shot frustum_iso
expect_changed frustum frustum_iso 0 0 "$area_w" "$area_h" 20 "the isometric view looks like the plan"
xdotool key F1
xdotool key shift+F10
xdotool key ctrl+c
expect_prompt "$root"
park
shot frustum_plan

# Kreslení 3D > 3D oblouk: a circle by its centre and a point.
menu Kreslení3D 1
expect_prompt "3D oblouku"
xdotool key F5
work_click 126 77
work_click 252 77
expect_prompt "3D oblouku"
park
shot arc3d
expect_changed frustum_plan arc3d 0 0 260 210 20 "the 3D arc is not drawn"
xdotool key ctrl+c
expect_prompt "$root"

# Kreslení 3D > Deska: the slab menu, F4 the plane and slab command; a
# level parallelogram from three points (on the 100 mm grid) becomes a slab,
# its perimeter and area on the info line; the isometric view shows it.
menu Kreslení3D 3
expect_prompt "Desky: zvolte příkaz"
xdotool key F4
expect_prompt "Zadejte první bod první hrany"
# Shift+F5: the far edge rises by a slope of 0 (a level slab); Shift+F2: a
# thickness of 100 mm.
xdotool key shift+F5
expect_prompt "Zadejte úhel sklonu"
sleep 0.3
xdotool type "0"
xdotool key Return
expect_info "Sklon"
xdotool key shift+F2
expect_prompt "Tloušťka (šířka) desky"
sleep 0.3
xdotool type "100"
xdotool key Return
expect_prompt "Zadejte první bod první hrany"
work_click 20 400
expect_prompt "Zadejte druhý bod první hrany"
work_click 120 400
expect_prompt "Zadejte bod protější hrany"
work_click 40 280
expect_info "Plocha"
expect_prompt "Zadejte první bod první hrany"
park
shot slab
expect_changed arc3d slab 0 250 140 200 20 "the slab is not drawn"
xdotool key shift+F10
expect_prompt "Desky: zvolte příkaz"
xdotool key shift+F10
xdotool key ctrl+c
expect_prompt "$root"
menu Pohled 12
expect_prompt "$view_prompt"
xdotool key F6
park
shot slab_iso
expect_changed slab slab_iso 0 0 "$area_w" "$area_h" 20 "the isometric view looks like the plan"
xdotool key F1
park
shot before_camera

# F3 of the 3D view menu: no perspective yet, so the camera is placed
# first: the eye and the target are picked in the plan, and the perspective
# of that camera is shown.
# The eye 150 mm high (F1), the target on the ground (F2).
xdotool key F3
expect_prompt "Zadejte polohu oka"
xdotool key F1
expect_prompt "Výška oka kamery"
sleep 0.3
xdotool type "150"
xdotool key Return
expect_prompt "Zadejte polohu oka"
xdotool key F2
expect_prompt "Výška cíle kamery"
sleep 0.3
xdotool type "0"
xdotool key Return
expect_prompt "Zadejte polohu oka"
work_click 60 440
expect_prompt "Zadejte cíl pohledu"
work_click 300 120
expect_prompt "$view_prompt"
park
shot perspective
expect_changed before_camera perspective 0 0 "$area_w" "$area_h" 20 "the perspective looks like the plan"
xdotool key F1
xdotool key shift+F10
xdotool key ctrl+c
expect_prompt "$root"
echo "ok"
