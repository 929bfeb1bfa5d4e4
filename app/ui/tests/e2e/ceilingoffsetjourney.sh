#!/usr/bin/env bash
# A ceiling offset outward from a drawn contour with real X events on a
# virtual display: a rectangle of four lines (Kreslení > Mnohoúhelník, F10),
# the ZAK switch, Architektura > Strop, F6 the contour mode, F4 the offset (its prompt read
# by OCR, a distance typed, the info line shows it) and a click inside the
# rectangle: the ceiling's sides show outside the rectangle's, two more
# upright lines beside the two. F4 again takes the offset off. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eCeilOff$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry"

new_drawing "$name"
rectangle_from_polygon_key 300 260 120 100
xdotool key shift+F10
expect_prompt "$root"
park
shot rectangle
expect_lines rectangle 170 20 2 "the rectangle has not two upright sides"
read -r x1 x2 <<<"$lines"

click_at "$win" 660 266
expect_info "ZAK zapnut"
menu Architektura 6
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
xdotool key F6
expect_info "Hranice místnosti se hledá podle kreslených čar"
xdotool key F4
expect_prompt "Odsazení obrysu stropu, kladné ven (mm):"
typed 20
expect_info "Odsazení: 20"
work_click $(((x1 + x2) / 2)) 180
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
park
shot offset
expect_lines offset 170 20 4 "the offset ceiling's sides do not show beside the rectangle's"
read -r o1 r1 r2 o2 <<<"$lines"
[ "$o1" -lt "$x1" ] && [ "$o2" -gt "$x2" ] || fail "the ceiling's sides ($o1, $o2) are not outside the rectangle ($x1, $x2)"
[ $((x1 - o1)) -ge 4 ] && [ $((x1 - o1 - (o2 - x2))) -le 2 ] && [ $((o2 - x2 - (x1 - o1))) -le 2 ] ||
  fail "the ceiling is not offset evenly on both sides ($o1 $x1 $x2 $o2)"
xdotool key F4
sleep 0.5
park
shot off
line_text info off | grep -q "Odsazení" && fail "the offset still shows in the info line after F4"
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
