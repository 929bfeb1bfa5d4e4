#!/usr/bin/env bash
# The roof designer from the real window on a virtual display: a closed
# rectangle drawn as a polyline (Kreslení > Lomená čára), then Architektura >
# Střecha > Navrhnout střechu… (the walls mode switched on for it); the
# command asks for the outline (its prompt read by OCR), a click on the
# outline's edge and Enter on the offered eaves height open the roof editor
# of the design dialogs; Storno leaves the drawing as it was, and the same
# steps again with OK put the hipped roof's faces and plan lines inside the
# outline. Shift+F10 ends the command and Zpět takes the roof back in one
# step. Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoofDesign$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
outline_prompt="Ukažte uzavřenou lomenou čáru obrysu nebo střechu k úpravě"

new_drawing "$name"
# The rectangle on the snap grid (125 pixels): four corners, Shift+F10
# closes it, two more lead out of the polyline and the curves' menu.
menu Kreslení 3
expect_prompt "Zadejte vrcholy lomené čáry"
for p in "126 327" "376 327" "376 77" "126 77"; do work_click $p; done
xdotool key shift+F10
expect_prompt "Zadejte vrcholy lomené čáry"
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
park
shot outline

# The Architektura menu serves the walls mode: ZAK on.
click_at "$win" 660 266
expect_info "ZAK zapnut"

# Architektura > Střecha > Navrhnout střechu…: the submenu is the menu's
# last entry.
roof_command() {
  click_at "$win" "${menu_x[Architektura]}" 8
  sleep 0.4
  xdotool key Up
  sleep 0.2
  xdotool key Right
  sleep 0.3
  xdotool key Return
  sleep 0.6
  expect_prompt "$outline_prompt"
  work_click 126 202
  expect_prompt "Výška okapu"
  xdotool key Return
  dlg=$(wait_window "^Dacheditor$")
  [ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
  window_shot "$dlg" "editor$1" 0.6
}

# Storno: nothing changes.
roof_command 1
click_at "$dlg" 150 428  # "Storno"
wait_closed "$dlg" "of the roof editor (Storno)"
expect_info "Návrh střechy zrušen"
park
shot cancelled
n=$(changed_pixels outline cancelled 132 83 238 238)
[ "$n" -le 10 ] || fail "after Storno $n pixels inside the outline differ from the outline alone"

# OK: the hipped roof's faces and lines show inside the outline.
expect_prompt "$outline_prompt"
xdotool key shift+F10
sleep 0.5
roof_command 2
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (OK)"
expect_info "Střecha je vložena, ploch krytiny: 4"
park
shot roof
expect_changed outline roof 132 83 238 238 40 "the roof shows nothing inside the outline"
expect_prompt "$outline_prompt"
xdotool key shift+F10
sleep 0.5

# Zpět takes the roof back in one step.
click_at "$win" 34 33
sleep 0.5
park
shot undone
n=$(changed_pixels outline undone 132 83 238 238)
[ "$n" -le 10 ] || fail "after Zpět $n pixels inside the outline still differ from the outline alone"
echo "ok"
