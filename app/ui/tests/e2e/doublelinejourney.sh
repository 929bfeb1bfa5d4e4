#!/usr/bin/env bash
# Double lines round a corner with real X events on a virtual display: the
# double-line menu (S3), F1 turns double lines on (the info line says so,
# read by OCR), two clicks make the first segment down, a third gives the
# side of the double line (asked under its own prompt), a fourth makes the
# segment to the right, and Shift+F10 ends the chain. A picture of the window shows two lines along each leg
# and the corner closed: the inner lines end where they meet, nothing of
# them runs on into the corner's square. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eDouble$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
ask="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
xdotool key shift+F3
expect_prompt "$ask"
xdotool key F1
expect_info "Dvojitá čára zapnuta"
work_click 100 100
work_click 100 300
expect_prompt "Bod na straně dvojité čáry"
work_click 230 200
work_click 320 300
xdotool key shift+F10
expect_prompt "$ask"
park
shot corner
# Two lines along the first leg, two across the second.
expect_lines corner 150 80 2 "the first leg is not a double line"
read -r x1 x2 <<<"$lines"
expect_lines corner $((x2 + 10)) 40 2 "the second leg is not a double line" across
read -r y1 y2 <<<"$lines"
# The corner's square between the legs' lines is empty but for its outer
# sides (the outer lines) and where the inner lines meet.
n=$(lit_pixels corner $((x1 + 4)) $((y1 - 3)) $((x2 - x1)) $((y2 - y1 - 1)))
[ "$n" -le 15 ] || fail "the corner is not closed: $n pixels drawn inside it (picture corner)"
expect_lit corner $((x1 - 2)) $((y1 + 4)) 5 $((y2 - y1 - 8)) 5 "the outer line of the first leg does not reach the corner"
expect_lit corner $((x1 + 4)) $((y2 - 2)) $((x2 - x1 - 8)) 5 5 "the outer line of the second leg does not reach the corner"
echo "ok"
