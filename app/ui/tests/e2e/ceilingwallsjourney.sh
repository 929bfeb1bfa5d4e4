#!/usr/bin/env bash
# A ceiling in a room closed by walls, as a new user makes it, with real X
# events on a virtual display: a new drawing, the ZAK switch, Architektura > Stěna (a new
# zone 1 for the first wall), four walls clicked as one chain round a room,
# its closing corner left open by the click that closes it (each wall's end
# drawn across it) and joined when Shift+F10 ends the chain,
# then Architektura > Strop: its info line shows the values with their unit,
# a click beside the building says that no room closed by walls is there
# and what to do, a click inside the room makes the ceiling on the walls'
# inner faces: F9 picks it at the left inner face and highlights it along
# the inner faces, not the outer ones. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eCeilWalls$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry"
walls="Kreslete dvojčáry nebo zvolte funkci"

new_drawing "$name"
park
shot empty
# The ZAK switch opens the Architektura menu.
click_at "$win" 660 266
expect_info "ZAK zapnut"
# The new drawing shows a few hundred millimetres: steps out (the
# navigation bar's M-) until a room of a few metres fits.
for _ in 1 2 3 4 5; do click_at "$win" 120 319; sleep 0.3; done
menu Architektura 3
new_zone_one
for p in "100 80" "420 80" "420 320" "100 320"; do
  work_click $p
done
park
shot open
# The click on the chain's first point closes the ring and leaves that
# corner open until the chain is ended: both walls are drawn whole, each
# wall's end across the corner, the outer corner empty. The corner's axes
# from the walls' faces; the rubber band, drawn from the corner on along its
# diagonal, crosses it on the diagonal only.
work_click 100 80
expect_prompt "Další bod stěny"
read -r top_out top_in _ <<<"$(shotpy rows "$work/open.ppm" 180 20 255,255,255)"
read -r cx _ <<<"$(shotpy columns "$work/open.ppm" $((top_out + 2)) $((top_in - top_out - 4)) 255,255,255)"
cy=$(((top_out + top_in) / 2))
work_move $((cx + 120)) $((cy + 120))
shot closed
read -r left_out _ <<<"$(shotpy columns "$work/closed.ppm" 250 20 255,255,255)"
white() { shotpy lit "$work/$1.ppm" "${@:2}" 255,255,255; }
[ "$(white closed $((cx - 1)) $((cy - 6)) 3 4)" -ge 2 ] && [ "$(white closed $((cx - 6)) $((cy - 1)) 4 3)" -ge 2 ] &&
  [ "$(white closed "$left_out" "$top_out" 2 2)" -le 1 ] ||
  fail "the closing corner at $cx,$cy is not left open with both walls' ends across it"
expect_changed open closed 60 60 80 40 20 "the closing wall is not drawn"
# Shift+F10 ends the chain and joins the corner: it meets on a mitre as the
# other corners do, no wall's end drawn across it along either wall's axis.
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
park
shot joined
[ "$(white joined $((cx - 1)) $((cy - 6)) 3 4)" -le 1 ] && [ "$(white joined $((cx - 1)) $((cy + 3)) 3 4)" -le 1 ] &&
  [ "$(white joined $((cx - 6)) $((cy - 1)) 4 3)" -le 1 ] && [ "$(white joined $((cx + 3)) $((cy - 1)) 4 3)" -le 1 ] &&
  [ "$(white joined "$left_out" "$top_out" 2 2)" -ge 2 ] ||
  fail "the closing corner at $cx,$cy is not joined when the chain ends (a wall's end is drawn across it)"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls
# The walls' two faces each on the left and on the right of the room.
expect_lines walls 200 20 4 "the walls have not two upright faces on each side"
read -r out_l in_l in_r out_r <<<"$lines"

menu Architektura 6
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
expect_info "Tloušťka: 180 mm"
# Below the building, clear of every wall.
work_click $(((in_l + in_r) / 2)) $((area_h - 30))
expect_info "Zde není místnost uzavřená stěnami: klikněte do místnosti nebo F7 Obrys."
work_click $(((in_l + in_r) / 2)) 200
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
expect_info "Tloušťka: 180 mm"
park
shot ceiling
# F9 picks the ceiling at the room's left inner face: it is there, and it
# is highlighted along the inner faces, not the outer ones.
xdotool key F9
expect_prompt "Ukažte strop:"
work_click "$in_l" 200
expect_prompt "Vybrané křivky se stanou otvory stropu"
park
shot picked
expect_changed ceiling picked $((in_l - 3)) 150 7 100 20 "the ceiling's left side is not on the room's inner face"
expect_changed ceiling picked $((in_r - 3)) 150 7 100 20 "the ceiling's right side is not on the room's inner face"
n=$(changed_pixels ceiling picked $((out_l - 3)) 150 7 100)
[ "$n" -le 3 ] || fail "the ceiling reaches the walls' outer face ($n pixels changed)"
xdotool key shift+F10
expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
xdotool key shift+F10
expect_prompt "$walls"
echo "ok"
