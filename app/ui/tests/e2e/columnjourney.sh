#!/usr/bin/env bash
# Columns from the walls menu with real X events on a virtual display: the
# ZAK switch of the switch bar, Shift+F3 (S3 ZAK otv.) the walls menu, F7 its Sloup asks
# for a point (its prompt read by OCR); F6 and a typed
# diameter give a round column drawn where the work window was clicked;
# F2 turns the shape to rectangular (the info line says so), F6 and F7 give
# its width and depth, and a click draws the rectangle, wider than high.
# Shift+F10 goes back to the walls menu, and Zpět takes the last column
# away; then Architektura > Sloup starts the command again. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eColumn$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }


new_drawing "$name"
park
shot empty
walls_menu
xdotool key F7
expect_prompt "Sloup: umístěte bod nebo zvolte funkci"
xdotool key F6
expect_prompt "Průměr sloupu"
typed 100
expect_prompt "Sloup: umístěte bod nebo zvolte funkci"
work_click 126 77
park
shot round
# A grid square is 100 mm: the column of 100 mm round the grid point clicked.
expect_changed empty round 40 0 170 160 40 "the round column drew nothing"
expect_dark round 116 67 20 20 "the round column is filled in its middle"

xdotool key F2
expect_info "Pravoúhlý sloup"
xdotool key F6
expect_prompt "Šířka sloupu"
typed 200
xdotool key F7
expect_prompt "Hloubka sloupu"
typed 80
expect_prompt "Sloup: umístěte bod nebo zvolte funkci"
work_click 252 329
park
shot rect
expect_changed round rect 100 260 300 140 40 "the rectangular column drew nothing"
# Wider than high: its sides across stand further apart than its upright sides.
expect_lines rect 320 10 2 "the rectangle has not two upright sides"
read -r x1 x2 <<<"$lines"
expect_lines rect 240 10 2 "the rectangle has not two sides across" across
read -r y1 y2 <<<"$lines"
[ $((x2 - x1)) -gt $((y2 - y1)) ] || fail "the rectangle is $((x2 - x1)) wide and $((y2 - y1)) high"
expect_dark rect 116 67 20 20 "the round column changed"

xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
# Zpět takes the rectangular column away; the round one stays.
click_at "$win" 35 33
sleep 0.8
park
shot undone
expect_dark undone 140 272 220 14 "the rectangular column is still there after Zpět"
expect_lit undone 40 0 170 160 20 "Zpět took the round column too"
# With the wall mode on the Architektura menu is open: its Sloup starts the
# column command too.
menu Architektura 5
expect_prompt "Sloup: umístěte bod nebo zvolte funkci"
xdotool key shift+F10
echo "ok"
