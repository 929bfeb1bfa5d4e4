#!/usr/bin/env bash
# Measuring, the area, a skew box and the isometric view with real X events
# on a virtual display: a line is drawn; Zobrazit > Měření opens the measuring
# menu, F3 measures the line's length (the info line says it) and F1 writes
# it as a text beside it. Shift+F5 starts the area command: a square
# entered by its corners gives its area. Kreslení 3D > Kvádr builds a
# vertical box on a rectangle. Pohled > 3D pohled opens the 3D
# view menu; F6 switches to the isometric view (the drawing changes and the
# view compass appears), F1 back to the plan. Nástroje > 2D parametry opens
# the drawing settings: F2 the length units, where F8 chooses centimetres,
# and F3 the angle mode, where F3 chooses decimal degrees; a new line is
# measured and its length written in centimetres. After each step a picture
# of the window is taken and compared with the one before; the prompt and info
# lines are read by OCR. Exit 77: Xvfb, xdotool, ImageMagick or tesseract
# with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eMeasure$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
menu_prompt="Zvolte druh měření"

new_drawing "$name"
shot empty
work_click 150 250
work_click 400 250
xdotool key shift+F10
expect_prompt "$root"
park
shot line

# The measuring menu from the main menu; F3 the length of a line.
menu Zobrazit 3
expect_prompt "$menu_prompt"
xdotool key F3
expect_prompt "Ukažte úsečku"
work_click 275 250
expect_info "Naměřeno"
park
shot measured
expect_changed line measured 0 0 "$area_w" "$area_h" 20 "the measured line is not highlighted"

# F1 writes the length as a text at a clicked point.
xdotool key F1
work_click 200 200
park
shot written
expect_changed measured written 150 120 200 120 20 "no text was written above the line"
xdotool key shift+F10
expect_prompt "$menu_prompt"

# The area of a square entered by its corners.
xdotool key shift+F5
expect_prompt "Zadejte vrcholy"
work_click 150 350
work_click 250 350
work_click 250 450
work_click 150 450
xdotool key shift+F10
expect_info "Plocha"
park
shot area
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"

# A vertical skew box on a rectangle from Kreslení 3D > Kvádr; it reports
# its surface and volume. The break key leaves the 3D menus it went through.
# A box height of 100 mm, typed.
vertical_boxes_of_height 100
work_click 300 350
work_click 400 420
expect_info "Plocha"
park
shot box
expect_changed area box 280 330 140 110 20 "the box is not drawn"
xdotool key ctrl+c
expect_prompt "$root"
# Zoom all, so that the whole drawing is in sight before it is turned.
menu Pohled 2
expect_prompt "Zadejte první roh okna lupy"
park
shot all

# The 3D view menu: the isometric view, then the plan again.
isometric_view
shot isometric
expect_changed all isometric 0 0 "$area_w" "$area_h" 20 "the isometric view looks like the plan"
xdotool key F1
park
shot plan
expect_changed isometric plan 0 0 "$area_w" "$area_h" 20 "the plan did not come back"
# The menu item goes through the 3D menu, which the view menu returns to;
# the break key leaves it for the root menu.
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key ctrl+c
expect_prompt "$root"

# The drawing settings: centimetres and decimal degrees.
settings_prompt="Zvolte nastavení výkresu"
menu Nástroje 2
expect_prompt "$settings_prompt"
park
shot settings
xdotool key F2
expect_prompt "Zvolte jednotky výkresu"
xdotool key F8
expect_info "Jednotky: centimetry"
park
shot units
xdotool key shift+F10
expect_prompt "$settings_prompt"
xdotool key F3
expect_prompt "Zvolte způsob zápisu úhlů"
xdotool key F3
expect_info "Úhly v desetinných stupních"
park
shot angles
xdotool key shift+F10
expect_prompt "$settings_prompt"
xdotool key shift+F10
expect_prompt "$root"

# A new line below what is drawn, measured and written in centimetres.
work_click 150 400
work_click 400 400
xdotool key shift+F10
expect_prompt "$root"
menu Zobrazit 3
expect_prompt "$menu_prompt"
xdotool key F3
expect_prompt "Ukažte úsečku"
work_click 275 400
expect_info "cm"
park
shot measured_cm
xdotool key F1
work_click 200 360
park
shot written_cm
expect_changed measured_cm written_cm 150 320 250 70 20 "no text in centimetres was written"
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
