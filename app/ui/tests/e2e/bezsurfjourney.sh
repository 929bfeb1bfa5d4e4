#!/usr/bin/env bash
# Bezier surfaces with real X events on a virtual display: Pohled > 3D
# pohled, the 3D menu and its page of 3D shapes, Shift+F5 the surfaces.
# F1 draws one from a rectangle of two clicks; Shift+F10 and F2 another
# from four plan points, its columns at the base, the two free heights
# (Shift+F5, Shift+F6) and the top; F6 turns
# the control net off (the info says so); the isometric view shows both.
# Shift+F3 of the 3D menu, the 3D settings, turns the net back on and
# takes a new base height, F7 erases the control points. A contour (Shift+F4 of the page of shapes)
# through four points follows.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eBezSurf$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
shot empty
shapes_page

xdotool key shift+F5
expect_prompt "řídicí bod"
xdotool key F1
expect_prompt "Povrch: první roh"
work_click 40 60
expect_prompt "Povrch: protější roh"
work_click 180 200
expect_prompt "Povrch: první roh"
park
settled_shot rect
expect_changed empty rect 30 50 160 160 100 "the surface from the rectangle is not drawn"

xdotool key shift+F10
expect_prompt "řídicí bod"
xdotool key F2
for key in shift+F5:60 shift+F6:120; do
  xdotool key "${key%%:*}"
  expect_prompt "volná výška"
  xdotool type "${key#*:}"
  xdotool key Return
  expect_info "Aktuální výška"
done
work_click 230 60
work_click 300 100
work_click 260 180
work_click 340 240
expect_prompt "řídicí bod"

park
settled_shot fourpoints
expect_changed rect fourpoints 220 50 130 200 60 "the surface from four points is not drawn"

xdotool key F6
expect_info "Řídicí síť se nezobrazí"
xdotool key shift+F10
xdotool key shift+F10
xdotool key shift+F10
sleep 0.5
isometric_view
settled_shot isometric
expect_changed fourpoints isometric 0 30 "$area_w" $((area_h - 60)) 200 "the isometric view looks like the plan"

# The 3D settings (Shift+F3 of the 3D menu): the control net back on and
# a base height typed in (the panel beside the work window shows it).
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F3
expect_prompt "Nastavení 3D"
xdotool key F6
expect_info "Řídicí síť se zobrazí"
xdotool key shift+F5
expect_prompt "Základní výška"
xdotool type 50
xdotool key Return
expect_prompt "Nastavení 3D"
settled_shot based
expect_changed isometric based 0 30 "$area_w" $((area_h - 60)) 30 "the control net did not come back"
xdotool key F7
expect_info "Řídicí body se nezobrazí"
settled_shot nopoints
expect_changed based nopoints 0 30 "$area_w" $((area_h - 60)) 10 "the control points were not erased"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"

# A contour from the same page of shapes (Shift+F4): four points picked,
# a repeated one refused, Shift+F10 makes the curve.
xdotool key shift+F10
expect_prompt "Vyberte 3D tvar"
xdotool key shift+F4
expect_prompt "1. bod obrysu"
park
settled_shot nocontour
work_click 250 320
work_click 300 400
sleep 0.6
work_click 300 400
expect_info "shodný s předchozím"
work_click 350 330
work_click 400 410
expect_prompt "5. bod obrysu"
xdotool key shift+F10
expect_prompt "1. bod obrysu"
park
settled_shot contour
expect_changed nocontour contour 240 310 170 110 60 "the contour is not drawn"
xdotool key shift+F10
expect_prompt "Vyberte 3D tvar"
echo "ok"
