#!/usr/bin/env bash
# A wall cut at a line from the walls menu with real X events on a virtual
# display: a wall across the work window in a new zone 1, then F4 of the
# walls menu starts the wall cut (its prompts read by OCR), Shift+F1 there
# gives the new junction the wall's colour; two clicks give
# an upright cut line across the wall's middle, a click on its right the
# side that goes, a click on the wall's side left of the line the wall to
# cut; the info line counts one wall. Back in the walls menu the wall ends
# at the line: its sides are gone on the right, an upright end stands where
# the line crossed it, and the line itself is no longer shown. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eWallCut$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
park
shot empty
wall_across 40
read -r top bottom <<<"$lines"
expect_lines wall 320 40 2 "the wall's right part has not two sides" across
# The change command makes the wall 100 high.
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
wall_top_by_change 100 252 202
xdotool key shift+F10
sleep 0.3
xdotool key shift+F3
expect_prompt "$walls"
# The snap to the grid off, so that the points land where clicked.
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"

xdotool key F4
expect_prompt "Zadejte první bod hraniční přímky"
# Shift+F1: the new junction in the wall's colour, so that the cut end is
# drawn (in colour 9 it would be left open for the wall it joins).
xdotool key shift+F1
sleep 0.3
work_click 240 60
expect_prompt "Zadejte druhý bod hraniční přímky"
work_click 240 340
expect_prompt "Ukažte stranu, která se má odříznout"
work_click 330 120
expect_prompt "Ukažte stěnu na straně, která zůstane"
park
shot line
expect_lit line 236 70 9 $((top - 80)) 10 "the cut line is not shown"
work_click 120 "$top"
expect_info "1 prvek vybrán."
case "$line_read" in *1\ prvek*) ;; *) fail "the info line counts \"$line_read\", not one wall cut" ;; esac
xdotool key shift+F10
expect_prompt "$walls"
park
shot cut

# Right of the line the wall's sides are gone; left of it both stay.
for row in "$top" "$bottom"; do
  expect_changed wall cut 260 $((row - 3)) 150 7 40 "the wall's side beyond the line did not change"
  expect_dark cut 260 $((row - 3)) 150 7 "the wall's side beyond the cut line is still drawn"
done
expect_lines cut 100 40 2 "the kept part lost its sides" across
# An upright end stands where the line crossed the wall.
expect_lit cut 234 $((top + 4)) 13 $((bottom - top - 8)) 10 "the wall has no end at the line"
# The line was taken off the screen when the command ended.
expect_dark cut 236 70 9 $((top - 80)) "the cut line is still shown"
echo "ok"
