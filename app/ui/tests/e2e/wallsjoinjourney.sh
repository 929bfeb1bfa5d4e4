#!/usr/bin/env bash
# A newcomer's walls and door with real X events on a virtual display, on a
# new drawing with nothing set by hand: the ZAK switch, Shift+F3 the walls
# menu, F5 walls in a new zone 1 with the heights it is offered (its
# prompts read by OCR; the coordinate bar's top then reads 2500 mm), an L of
# two walls whose corner is joined (the info line says so), then F6 a door
# in the first wall: the info line gives its sill and head and no warning,
# and the door is drawn with its leaf standing out of the wall and its
# swing. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eWallsJoin$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
park
shot empty
walls_menu
walls_in_new_zone 40
work_click 60 200
work_click 420 200
work_click 420 60
expect_info "Stěny napojeny v rohu"
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls
expect_changed empty walls 60 150 300 100 100 "the first wall is not drawn"

# A door in the first wall: edges on its upper face, opening upwards.
xdotool key F6
expect_prompt "Dveře, první hrana na stěně"
work_click 150 175
expect_prompt "Dveře, druhá hrana na stěně"
work_click 250 175
expect_prompt "Dveře, strana otevírání"
work_click 150 100
expect_info "Dveře: parapet 0 mm, nadpraží 2100 mm"
case "$line_read" in *přesahuje*|*záporný*) fail "the door is warned about: \"$line_read\"" ;; esac
park
shot door
# The leaf: an upright line out of the face at the hinge (the first edge,
# on the grid at 126), as long as the door is wide; the swing beside it.
expect_lit door 122 70 9 90 60 "the door's leaf is not drawn"
expect_changed walls door 140 60 100 110 30 "the door's swing is not drawn"
xdotool key shift+F10
expect_prompt "$walls"
echo "ok"
