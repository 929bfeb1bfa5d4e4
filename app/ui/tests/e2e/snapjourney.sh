#!/usr/bin/env bash
# The snap modes through Nástroje > Úchop prvků with real X events on a
# virtual display: the end-point snap is switched off and on again on its
# key, as the info line says (read by OCR), the solid-points switch on and
# off likewise, and the aperture square, once
# switched on, shows round the cursor in the work window. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSnap$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
work_move 110 100
work_move 100 100
sleep 0.5
shot before
menu Nástroje 1
expect_prompt "Zvolte druhy úchopu nebo přepínač"
xdotool key F2
expect_info "\"Koncový\" vypnut"
xdotool key F2
expect_info "\"Koncový\" zapnut"
# Shift+F3: the solid-points switch, on and off again.
xdotool key shift+F3
expect_info "Tělesa nabízejí své definiční body"
xdotool key shift+F3
expect_info "Tělesa nabízejí vrcholy svých plošek"
# Shift+F9: the aperture square.
xdotool key shift+F9
xdotool key shift+F10
expect_prompt "$root"
work_move 110 100
work_move 100 100
sleep 0.5
shot square
# Only the square was added round the cursor mark: its four sides of 21
# pixels at the aperture of a new drawing (10 pixels), less where they
# meet the cross-hair's arms.
n=$(changed_pixels before square 0 0 "$area_w" "$area_h")
[ "$n" -ge 60 ] && [ "$n" -le 120 ] || fail "the aperture square does not show: $n pixels changed, not 60 to 120"
echo "ok"
