#!/usr/bin/env bash
# The roof macro that comes with the program, from the real window on a
# virtual display: an L-shaped outline drawn as a closed polyline (Kreslení >
# Lomená čára), then Nástroje > Moduly, the roof macro STRECHA found under
# its category "Střechy" and started; it asks for the outline (its prompt
# read by OCR), a click on the outline's edge builds the roof and says so,
# and the roof's faces and lines show inside the outline. Shift+F10 ends the
# macro, and Zpět takes the roof back in one step. Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoofMacro$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
# The L on the snap grid (125 pixels): six corners, Shift+F10 closes it,
# two more lead out of the polyline and the curves' menu.
menu Kreslení 3
expect_prompt "Zadejte vrcholy lomené čáry"
for p in "126 327" "376 327" "376 202" "251 202" "251 77" "126 77"; do work_click $p; done
xdotool key shift+F10
expect_prompt "Zadejte vrcholy lomené čáry"
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
park
shot outline

# Nástroje > Moduly: the shipped macros in their categories.
menu Nástroje 5
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "Nástroje > Moduly opened no dialog"
sleep 0.5
seen=$(window_text modules "$dlg")
likeness=$(shotpy match "Střechy ORIZNI OTVOR STRECHA" "$seen" 0.6) ||
  fail "the module selection reads \"$seen\", without the roof macros (likeness $likeness)"
# The roof macro found by typing its name in the tree; its description shows.
click_at "$dlg" 60 61
xdotool type --delay 80 "STRECHA"
sleep 0.5
seen=$(window_text chosen "$dlg")
likeness=$(shotpy match "Střecha nad obrysem půdorysu" "$seen" 0.6) ||
  fail "the roof macro's description does not show: \"$seen\" (likeness $likeness)"
xdotool key Return
wait_closed "$dlg" "of the module selection"

# The macro asks for the outline; a click on its lower edge builds the roof.
expect_prompt "Ukažte obrys půdorysu střechy"
work_click 200 327
expect_info "Střecha nad obrysem je hotova"
park
shot roof
# Inside the L, off its edges, the roof's faces and lines now show: hips
# run from the corners to the ridge.
expect_changed outline roof 132 83 238 238 40 "the roof shows nothing inside the outline"
expect_prompt "Ukažte obrys půdorysu střechy"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
# Zpět takes the roof back in one step: the outline alone again.
click_at "$win" 34 33
sleep 0.5
park
shot undone
n=$(changed_pixels outline undone 132 83 238 238)
[ "$n" -le 10 ] || fail "after Zpět $n pixels inside the outline still differ from the outline alone"
echo "ok"
