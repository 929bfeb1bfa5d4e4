#!/usr/bin/env bash
# A wall cut at a line from the walls menu with real X events on a virtual
# display: a wall across the work window in a new zone 1, then F4 of the
# walls menu starts the wall cut (its prompts read by OCR): two clicks give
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

xdotool key F4
expect_prompt "Zadejte první bod hraniční přímky"
work_click 240 120
expect_prompt "Zadejte druhý bod hraniční přímky"
work_click 240 280
expect_prompt "Ukažte stranu, která se má odříznout"
work_click 340 140
expect_prompt "Ukažte stěnu na straně, která zůstane"
park
shot line
expect_lit line 236 125 9 $((top - 135)) 10 "the cut line is not shown"
work_click 120 "$top"
expect_info "1 prvek vybráno"
xdotool key shift+F10
expect_prompt "$walls"
park
shot cut

# Right of the line nothing of the wall is left; left of it both sides stay.
expect_changed wall cut 260 $((top - 3)) 150 $((bottom - top + 6)) 40 "the wall beyond the line did not change"
expect_dark cut 260 $((top - 3)) 150 $((bottom - top + 6)) "the wall beyond the cut line is still drawn"
expect_lines cut 100 40 2 "the kept part lost its sides" across
# Between its sides the wall has two upright ends: its start and the cut.
expect_lines cut $((top + 3)) $((bottom - top - 6)) 2 "the wall has not two ends"
read -r start end <<<"$lines"
[ "$end" -ge 230 ] && [ "$end" -le 250 ] || fail "the cut end stands at $end, not at the line (240)"
# The line was taken off the screen when the command ended.
expect_dark cut 236 125 9 $((top - 135)) "the cut line is still shown"
echo "ok"
