#!/usr/bin/env bash
# Walls under roofs from the walls menu with real X events on a virtual
# display: the ZAK switch and Shift+F3 open the walls menu, F5 walls in a
# new zone 1 draws one wall by two clicks; back in the walls menu Shift+F4
# starts the roof fit (its prompt and keys read by OCR), whose Shift+F9 finds
# the zone's roof layer empty and says so; Shift+F8 removes the fits and
# Shift+F10 goes back to the walls menu. Exit 77: Xvfb, xdotool, ImageMagick
# or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eWallRoof$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

new_drawing "$name"
park
shot empty
walls_menu
walls_in_new_zone 100
work_click 60 200
work_click 360 200
park
shot wall
expect_changed empty wall 40 150 340 100 40 "the wall drew nothing"
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
shot menu
xdotool key shift+F4
expect_prompt "Stěny pod střechou: zvolte funkci"
shot roofmenu
# The key panel lists the roof fit's keys: the fourth, Shift+F9, fits.
fit_key=$(key_text roofmenu 3 ces)
case "$fit_key" in *apo*|*jit*) ;; *) fail "the fourth key reads \"$fit_key\", not Napojit" ;; esac
xdotool key shift+F9
expect_info "Ve střešní vrstvě zóny nejsou žádné plochy"
xdotool key shift+F8
expect_prompt "Stěny pod střechou: zvolte funkci"
park
shot removed
expect_lit removed 50 260 300 12 20 "the wall went away"
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
echo "ok"
