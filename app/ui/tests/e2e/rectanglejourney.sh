#!/usr/bin/env bash
# The rectangle from the Kreslení menu with real X events on a virtual
# display: Mnohoúhelník, F10 turns the polygon key over to the rectangle
# (its prompt read by OCR), two corners picked from lower right to upper
# left draw four lines: two along the height and two across, seen in a
# picture of the window. F4 switches the centre mark on (the info line
# says so), the next rectangle gets a mark in its middle, and Shift+F10
# ends the command and the polygon with it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with
# Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRect$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
shot empty
rectangle_from_polygon_key 300 260 120 100
park
shot rectangle
expect_changed empty rectangle 0 30 "$area_w" $((area_h - 30)) 20 "the rectangle drew nothing"
# Two lines along the height through the middle rows, two across through the middle columns.
expect_lines rectangle 170 20 2 "the rectangle has not two upright sides"
read -r x1 x2 <<<"$lines"
expect_lines rectangle 200 20 2 "the rectangle has not two sides across" across
read -r y1 y2 <<<"$lines"
# The corners snap to the grid: one grid square at least.
[ $((x2 - x1)) -ge 100 ] || fail "the upright sides are only $((x2 - x1)) pixels apart"
[ $((y2 - y1)) -ge 100 ] || fail "the sides across are only $((y2 - y1)) pixels apart"

# The centre mark: F4, then a second rectangle two grid squares wide below
# the first, with a mark at its middle (between the first's upright sides).
xdotool key F4
expect_info "Značka zapnuta"
w=$((x2 - x1)) h=$((y2 - y1))
work_click $((x1 - w)) $((y2 + h))
expect_prompt "Obdélník, protější roh"
work_click $((x2 + w / 4)) $((y2 + h / 8))
expect_prompt "Obdélník, první roh"
park
shot marked
mx=$(((x1 + x2 - w) / 2)) my=$((y2 + h / 2))
expect_lit marked $((mx - 6)) $((my - 6)) 12 12 1 "no centre mark in the middle of the second rectangle"
expect_dark rectangle $((mx - 6)) $((my - 6)) 12 12 "something was drawn at the mark's place before"
# Shift+F10 ends the rectangle, and with the polygon key still turned over
# the polygon ends too: back at the root's prompt.
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
echo "ok"
