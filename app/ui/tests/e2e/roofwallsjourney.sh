#!/usr/bin/env bash
# The roof over walls, as a newcomer makes it, with real X events on a
# virtual display: a new drawing, the ZAK switch, Architektura > Stěna (a new
# zone 1 for the first wall), four walls clicked as one chain round a house,
# then Shift+F7 "Návrh" of the walls menu: a click beside the house is
# refused as a click on no polyline; a click inside the house takes the
# walls' outer faces as the outline (the eaves prompt says so), the eaves
# typed and OK in the roof editor put the hipped roof over the walls, its
# eaves beyond their outer faces. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoofWalls$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
click_at "$win" 660 266
expect_info "ZAK zapnut"
for _ in 1 2 3 4 5; do click_at "$win" 120 319; sleep 0.3; done
menu Architektura 3
new_zone_one
for p in "100 80" "420 80" "420 320" "100 320" "100 80"; do
  work_click $p
done
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls
expect_lines walls 200 20 4 "the walls have not two upright faces on each side"
read -r out_l in_l in_r out_r <<<"$lines"

# Shift+F7 "Návrh" of the walls menu: the roof designer.
xdotool key shift+F7
expect_prompt "bod uvnitř zdí"
work_click $(((in_l + in_r) / 2)) $((area_h - 30))
expect_info "Zde není lomená čára"
expect_prompt "bod uvnitř zdí"
work_click $(((in_l + in_r) / 2)) 200
expect_prompt "vnější líc zdí"
typed 2500
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (OK)"
expect_info "Střecha je vložena, ploch krytiny: 4"
park
shot roof
expect_changed walls roof $((in_l + 10)) 100 $((in_r - in_l - 20)) 200 40 "the roof shows nothing inside the walls"
# The eaves lie beyond the walls' outer faces: lines left of the left wall.
expect_changed walls roof $((out_l - 40)) 100 37 200 20 "no roof beyond the walls' left outer face"
xdotool key shift+F10
expect_prompt "$walls"
echo "ok"
