#!/usr/bin/env bash
# Walls under roofs from the walls menu with real X events on a virtual
# display: the ZAK switch and Shift+F3 open the walls menu, whose F2 draws
# walls under their roofs (F3; a new drawing's walls stand in 3D already). F5 walls in a new zone 1
# draws one wall by two clicks; back in the walls menu Shift+F4 starts the
# roof fit (its prompt and keys read by OCR), whose Shift+F9 finds the
# zone's roof layer empty, says so and makes it. The change command raises
# the wall to 100, a square outline is drawn round it, the roof layer 1ROF
# is made current in the layer menu and the shipped roof macro STRECHA
# builds a hipped roof over the outline. In the front view the walls menu's
# zone 1 (F3) and the roof fit's Shift+F9 bring the wall's ends down onto
# the slopes; Shift+F8 gives the whole wall back. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eWallRoof$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry"
walls="Kreslete dvojčáry nebo zvolte funkci"
roofs="Stěny pod střechou: zvolte funkci"

new_drawing "$name"
park
shot empty
walls_menu
xdotool key F2
sleep 0.5
# Walls stand in 3D in a new drawing already: F1 is left as it is.
xdotool key F3
expect_info "Stěny pod střechou sledují její rovinu."
xdotool key shift+F10
expect_prompt "$walls"
walls_in_new_zone 20
work_click 126 202
work_click 376 202
park
shot wall
expect_changed empty wall 126 190 250 25 40 "the wall drew nothing"
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "$walls"
xdotool key shift+F4
expect_prompt "$roofs"
shot roofmenu
# The key panel lists the roof fit's keys: the fourth, Shift+F9, fits.
fit_key=$(key_text roofmenu 3 ces)
case "$fit_key" in *apo*|*jit*) ;; *) fail "the fourth key reads \"$fit_key\", not Napojit" ;; esac
xdotool key shift+F9
expect_info "Ve střešní hladině zóny nejsou žádné plochy"
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "$root"
# The wall made 100 high with the change command.
wall_top_by_change 100 250 202
xdotool key shift+F10
sleep 0.3
# ZAK off (with it on, drawing goes to the zone's construction layer); the
# zone's roof layer (the third key) current; the square outline round the
# wall (Kreslení > Lomená čára, closed by Shift+F10) drawn on it.
click_at "$win" 660 266
expect_info "ZAK vypnut"
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key F5
expect_prompt "Vyberte aktuální hladinu"
read_key=$(key_text "step$step" 2)
shotpy match 1ROF "$read_key" >/dev/null || fail "F3 does not offer the roof layer but reads \"$read_key\""
xdotool key F3
expect_info "Aktuální hladina: 1ROF"
xdotool key shift+F10
sleep 0.3
menu Kreslení 3
expect_prompt "Zadejte vrcholy lomené čáry"
for p in "126 327" "376 327" "376 77" "126 77"; do work_click $p; done
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "$root"
park
shot outline
expect_changed wall outline 120 70 10 260 40 "the outline is not drawn"
# The roof macro on the outline's lower edge.
menu Nástroje 5
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "Nástroje > Moduly opened no dialog"
sleep 0.5
click_at "$dlg" 60 61
xdotool type --delay 80 "STRECHA"
sleep 0.5
xdotool key Return
wait_closed "$dlg" "of the module selection"
expect_prompt "Ukažte obrys půdorysu střechy"
work_click 250 327
expect_info "Střecha nad obrysem je hotova"
xdotool key shift+F10
park
shot roof
# The hips run from the corners across the wall.
expect_changed outline roof 140 90 220 220 40 "the roof shows nothing inside the outline"

# The front view (its switch in the side bar); zone 1 again (F3 of the
# walls menu, F1 of the zone selection) makes its construction layer
# current, and the roof fit brings the wall under the roof.
click_at "$win" 129 403
walls_menu
xdotool key F3
expect_prompt "Vyberte zónu"
xdotool key F1
sleep 0.3
xdotool key shift+F4
expect_prompt "$roofs"
park
settled_shot before
xdotool key shift+F9
expect_info "Hotovo."
park
shot fitted
# Seen from the front the wall's top (its line 100 up) goes at both ends,
# where the roof comes lower, and stays between the slopes.
for x in 135 310; do
  expect_lit before $x 326 55 6 20 "the whole wall's top is not drawn near $x"
  expect_dark fitted $x 326 55 6 "the wall's top does not follow the roof near $x"
done
expect_lit fitted 215 326 75 6 20 "the wall's top between the slopes went"
# Shift+F8 says nothing: the picture is awaited until it shows the whole
# wall again (up to 8 s).
xdotool key shift+F8
park
end=$((SECONDS + 8))
while :; do
  shot removed
  n=$(changed_pixels before removed 0 0 "$area_w" "$area_h")
  [ "$n" -le 10 ] && break
  [ $SECONDS -ge $end ] && fail "after Shift+F8 $n pixels differ from the whole wall"
  sleep 0.3
done
expect_prompt "$roofs"
echo "ok"
